#include <cstdio>

int main()
{
    std::puts("tavora-dev-service: not built yet");
    return 1;
}
