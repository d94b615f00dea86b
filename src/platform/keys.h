#pragma once
// The key bytes DOS gives a program reading the keyboard: printable ASCII as itself, the
// control keys below, and an extended key as extendedPrefix followed by its scan code.

namespace platform::keys {

constexpr int enter = 13;
constexpr int escape = 27;
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int extendedPrefix = 0;

// Scan codes of the extended keys (the byte after extendedPrefix).
constexpr int up = 'H';
constexpr int down = 'P';
constexpr int left = 'K';
constexpr int right = 'M';
constexpr int home = 'G';
constexpr int end = 'O';
constexpr int pageUp = 'I';
constexpr int pageDown = 'Q';
constexpr int insert = 'R';
constexpr int del = 'S';
constexpr int f1 = ';';  // F1 to F10 follow one after another

}  // namespace platform::keys
