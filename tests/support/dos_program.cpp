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
constexpr std::size_t runStepSize = 49;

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

// Runs the program named at `nameAddress` with `tail`, whose data (the tail, the exec
// parameter block, the saved SP) is appended to `data` from `address` on: frees the memory
// above the program's 64 KB (DOS gives a .COM all of it), execs the program, then puts SS,
// SP, DS and ES back, which DOS need not keep across an exec.
void runProgram(std::string& code, std::string& data, unsigned nameAddress, unsigned address,
                const std::string& tail) {
    const unsigned tailAddress = address;
    const unsigned blockAddress = tailAddress + static_cast<unsigned>(tail.size()) + 2;
    const unsigned spAddress = blockAddress + 14;
    data += static_cast<char>(tail.size());
    data += tail;
    data += '\r';
    putWord(data, 0);  // the environment: a copy of this program's
    putWord(data, tailAddress);
    putWord(data, 0);  // its segment, set at run time
    putWord(data, 0x5C);
    putWord(data, 0);
    putWord(data, 0x6C);
    putWord(data, 0);
    putWord(data, 0);  // the saved SP
    // mov ah,4Ah / mov bx,1000h / int 21h: keep 64 KB (ES is the PSP)
    putBytes(code, {0xB4, 0x4A, 0xBB, 0x00, 0x10, 0xCD, 0x21});
    // mov [block+4],ds / mov [block+8],ds / mov [block+12],ds
    for (const unsigned offset : {4U, 8U, 12U}) {
        putBytes(code, {0x8C, 0x1E});
        putWord(code, blockAddress + offset);
    }
    // mov [saved],sp
    putBytes(code, {0x89, 0x26});
    putWord(code, spAddress);
    // mov ax,4B00h / mov dx,name / mov bx,block / push ds / pop es / int 21h
    putBytes(code, {0xB8, 0x00, 0x4B, 0xBA});
    putWord(code, nameAddress);
    putBytes(code, {0xBB});
    putWord(code, blockAddress);
    putBytes(code, {0x1E, 0x07, 0xCD, 0x21});
    // mov ax,cs / mov ss,ax / mov sp,cs:[saved] / mov ds,ax / mov es,ax
    putBytes(code, {0x8C, 0xC8, 0x8E, 0xD0, 0x2E, 0x8B, 0x26});
    putWord(code, spAddress);
    putBytes(code, {0x8E, 0xD8, 0x8E, 0xC0});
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

DosProgram& DosProgram::runs(std::string program, std::string tail) {
    steps_.push_back({std::move(program), std::move(tail), false, true});
    return *this;
}

DosProgram& DosProgram::exitsWith(int code) {
    exitCode_ = code;
    return *this;
}

std::string DosProgram::comBytes() const {
    std::size_t codeSize = exitStepSize;
    for (const Step& step : steps_) {
        codeSize += step.run ? runStepSize : step.commandTail ? tailStepSize : fileStepSize;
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
        if (step.run) {
            runProgram(code, data, nameAddress, dataAddress(), step.content);
            continue;
        }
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
