#pragma once
// Tiny DOS programs assembled byte by byte for tests that run real DOS code (in DOSBox).
// Each step creates a file of the current DOS folder and writes it (int 21h services 3Ch
// create, 40h write, 3Eh close), or runs another program; the program then ends with an exit
// code (service 4Ch).
// The same image serves as a .COM program and, behind an "MZ" header, as an .EXE.
#include <string>
#include <vector>

namespace testing_support {

// The smallest file taken for a DOS program: an "MZ" header and nothing to run.
std::string bareMzProgram();

class DosProgram {
public:
    // A step that writes `content` to the file `dosName` ("TRACKS\\INDY\\03QUAL.STN").
    DosProgram& writes(std::string dosName, std::string content);
    // A step that writes the program's command tail (the PSP bytes from 81h, as many as the
    // length byte at 80h says) to the file `dosName`.
    DosProgram& writesCommandTail(std::string dosName);
    // A step that runs the DOS program `program` ("Z:\\MOUNT.COM") with the command tail
    // `tail` (" D C:\\X") and waits for it (int 21h services 4Ah to free the memory the
    // program does not use, 4B00h exec). For .COM programs only.
    DosProgram& runs(std::string program, std::string tail);
    DosProgram& exitsWith(int code);

    // The program as a .COM file (loaded at offset 100h of its segment).
    std::string comBytes() const;
    // The program as an .EXE file: a 32-byte "MZ" header, then the same image, started at
    // its first byte with DS still on the PSP, so that its data offsets stay those of the .COM.
    std::string exeBytes() const;

private:
    struct Step {
        std::string name;
        std::string content;
        bool commandTail = false;
        bool run = false;  // name is a program to run, content its command tail
    };
    std::vector<Step> steps_;
    int exitCode_ = 0;
};

}  // namespace testing_support
