#include <cstdio>

int main() {
    std::puts("NORVX");
    return 0;
}
