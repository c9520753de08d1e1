#include <cstdio>
int main() { std::puts("game host: engine not yet built"); return 0; }
