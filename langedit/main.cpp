#include <cstdio>

int main() {
    std::puts("PARLEX");
    return 0;
}
