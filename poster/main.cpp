#include <cstdio>

int main() {
    std::puts("NORVXMSG");
    return 0;
}
