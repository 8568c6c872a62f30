#include <cstdio>
int main() { std::puts("linefold"); return 0; }
