// The floor of a process's start: exec, the loader, one line out, exit.
#include <cstdio>

int main() {
    std::puts("bare: up");
    std::fflush(stdout);
    return 0;
}
