#include <cstdio>

int main()
{
    std::fputs("usage: lorvex-cli check FILE | format IN [-o OUT]\n", stderr);
    return 2;
}
