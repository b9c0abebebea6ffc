// Random byte streams shaped like what the door sends its caller: texts at
// a position in a colour pair ending in a reset, clears, erases, line ends
// that scroll, key echoes, and the sequences of language texts and a
// sysop's own screens. Cut into writes: the door waits between them.
#pragma once
#include <random>
#include <string>
#include <vector>

class DoorStreams {
public:
    explicit DoorStreams(unsigned seed) : random_(seed) {}

    std::vector<std::string> Next() {
        std::vector<std::string> writes(1);
        const int pieces = Pick(1, 40);
        for (int i = 0; i < pieces; ++i) {
            writes.back() += Piece();
            if (Pick(0, 5) == 0) writes.emplace_back();
        }
        return writes;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    static std::string Csi(const std::string& body) { return "\x1b[" + body; }

    std::string Position() {
        const int row = Pick(0, 9) == 0 ? Pick(0, 30) : Pick(1, 25);
        const int col = Pick(0, 3) == 0 ? Pick(70, 82) : Pick(1, 80);
        return Csi(std::to_string(row) + ";" + std::to_string(col) + (Pick(0, 1) ? "f" : "H"));
    }

    // The door's pairs: dim, bright, dim blinking, bright blinking.
    std::string Pair() {
        const std::string colours = std::to_string(30 + Pick(0, 7)) + ";" +
                                    std::to_string(40 + Pick(0, 7)) + "m";
        switch (Pick(0, 3)) {
            case 0: return Csi("0;" + colours);
            case 1: return Csi("1;" + colours);
            case 2: return Csi("5;" + colours);
            default: return Csi("1;" + colours) + Csi("5;" + colours);
        }
    }

    std::string Text() {
        std::string text;
        const int length = Pick(0, 4) == 0 ? Pick(60, 85) : Pick(1, 12);
        const bool blanks = Pick(0, 3) == 0;
        for (int i = 0; i < length; ++i)
            text += blanks ? ' ' : char(Pick(0, 9) == 0 ? Pick(0x80, 0xFF) : Pick(0x20, 0x7E));
        return text;
    }

    // What a language text or GOODUSER.TXT may hold besides the door's own.
    std::string Foreign() {
        static const char* const sequences[] = {
            "s", "u", "A", "2B", "3C", "D", "22m", "39m", "49m", "25m", "7m", "27m", "m",
            "1m", "5m", "44m", "33m", "K", "0K", "1K", "2K", "J", "0J", "1J", "?25l", "6n",
            "0;1;5;33;44m", "1;0;36m", "99m", "H", "12H", ";5H", "255;255H", "=3h"};
        switch (Pick(0, 5)) {
            case 0: return "\t";
            case 1: return Pick(0, 1) ? "\f" : "\a";
            case 2: return std::string(1, char(Pick(1, 31)));
            case 3: return Pick(0, 1) ? "\x1b(B" : "\x1b[1;3";
            default: return Csi(sequences[Pick(0, int(std::size(sequences)) - 1)]);
        }
    }

    std::string Piece() {
        switch (Pick(0, 13)) {
            case 0: return Pair() + Csi("2J");
            case 1: return Pair() + Csi(Pick(0, 1) ? "0K" : "K");
            case 2: return "\r\n";
            case 3: return Csi("25;1H") + "\r\n";
            case 4: return "\b \b";
            case 5: return Pick(0, 1) ? "\n" : "\r";
            case 6: return Foreign();
            case 7: return Csi("0m");
            case 8: return Pair();
            case 9: return Text();
            default: return Position() + Pair() + Text() + Csi("0m");
        }
    }

    std::mt19937 random_;
};
