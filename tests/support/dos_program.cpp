#include "support/dos_program.h"

#include <cstdint>

namespace testing_support {

std::string bareMzProgram() {
    return std::string("MZ\x20\x00\x01\x00", 6) + std::string(26, '\0');
}

namespace {

constexpr unsigned comOrigin = 0x100;  // where DOS loads a .COM image in its segment
constexpr std::size_t fileStepSize = 25;
constexpr std::size_t tailStepSize = 28;
constexpr std::size_t exitStepSize = 5;

void putWord(std::string& bytes, unsigned value) {
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>((value >> 8) & 0xff);
}

void putBytes(std::string& bytes, std::initializer_list<unsigned> values) {
    for (const unsigned value : values) {
        bytes += static_cast<char>(value);
    }
}

// mov ah,3Ch / xor cx,cx / mov dx,name / int 21h / mov bx,ax: create, handle in BX.
void createFile(std::string& code, unsigned nameAddress) {
    putBytes(code, {0xB4, 0x3C, 0x31, 0xC9, 0xBA});
    putWord(code, nameAddress);
    putBytes(code, {0xCD, 0x21, 0x89, 0xC3});
}

// mov ah,3Eh / int 21h: close the handle in BX.
void closeFile(std::string& code) {
    putBytes(code, {0xB4, 0x3E, 0xCD, 0x21});
}

}  // namespace

DosProgram& DosProgram::writes(std::string dosName, std::string content) {
    steps_.push_back({std::move(dosName), std::move(content), false});
    return *this;
}

DosProgram& DosProgram::writesCommandTail(std::string dosName) {
    steps_.push_back({std::move(dosName), {}, true});
    return *this;
}

DosProgram& DosProgram::exitsWith(int code) {
    exitCode_ = code;
    return *this;
}

std::string DosProgram::comBytes() const {
    std::size_t codeSize = exitStepSize;
    for (const Step& step : steps_) {
        codeSize += step.commandTail ? tailStepSize : fileStepSize;
    }
    std::string code;
    std::string data;
    const auto dataAddress = [&] {
        return static_cast<unsigned>(comOrigin + codeSize + data.size());
    };
    for (const Step& step : steps_) {
        const unsigned nameAddress = dataAddress();
        data += step.name;
        data += '\0';
        createFile(code, nameAddress);
        if (step.commandTail) {
            // mov ah,40h / xor ch,ch / mov cl,[80h] / mov dx,81h / int 21h
            putBytes(code, {0xB4, 0x40, 0x30, 0xED, 0x8A, 0x0E, 0x80, 0x00, 0xBA, 0x81, 0x00, 0xCD,
                            0x21});
        } else {
            const unsigned contentAddress = dataAddress();
            data += step.content;
            // mov ah,40h / mov cx,length / mov dx,content / int 21h
            putBytes(code, {0xB4, 0x40, 0xB9});
            putWord(code, static_cast<unsigned>(step.content.size()));
            putBytes(code, {0xBA});
            putWord(code, contentAddress);
            putBytes(code, {0xCD, 0x21});
        }
        closeFile(code);
    }
    // mov ax,4Cxx / int 21h: end with the exit code.
    putBytes(code, {0xB8, static_cast<unsigned>(exitCode_ & 0xff), 0x4C, 0xCD, 0x21});
    return code + data;
}

std::string DosProgram::exeBytes() const {
    constexpr unsigned headerSize = 32;
    const std::string image = comBytes();
    const auto total = static_cast<unsigned>(headerSize + image.size());
    std::string header = "MZ";
    putWord(header, total % 512);          // bytes in the last page
    putWord(header, (total + 511) / 512);  // pages
    putWord(header, 0);                    // relocations
    putWord(header, headerSize / 16);      // header paragraphs
    putWord(header, 0x1000);               // extra paragraphs: 64 KB for the stack
    putWord(header, 0xFFFF);               // most paragraphs
    putWord(header, 0);                    // SS, relative to the image
    putWord(header, 0xFFFE);               // SP
    putWord(header, 0);                    // checksum
    putWord(header, 0);                    // IP
    putWord(header, 0);                    // CS, relative to the image
    putWord(header, 0x1C);                 // relocation table offset
    putWord(header, 0);                    // overlay
    header.resize(headerSize, '\0');
    return header + image;
}

}  // namespace testing_support
