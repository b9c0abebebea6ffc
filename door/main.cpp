#include <cerrno>
#include <new>
#include <string>
#include <vector>

#include "door/norvx.h"
#include "framework/vestra.h"

// Running out of memory anywhere ends in the error report like any other
// failure: VESTRA.ERR written, the drop file written back.
int main(int argc, char** argv) {
    const int answered = DoorCommand(argc, argv);
    if (answered >= 0) return answered;
    std::vector<std::string> words(argv + 1, argv + argc);
    const NoticeRequest notice = TakeNoticeOption(words);
    std::vector<char*> rest{argv[0]};
    for (std::string& word : words) rest.push_back(word.data());
    rest.push_back(nullptr);
    try {
        if (notice.Wanted) RunNotice(static_cast<int>(rest.size() - 1), rest.data(), notice.Days);
        RunDoor(argc, argv);
    } catch (const std::bad_alloc&) {
        RaiseErrno(ENOMEM);
    }
}
