/* A stand-in for the native battle library: it answers with what it was given. */
#include <stdbool.h>
#include <stdint.h>
#include <string.h>

int luaopen_battle(intptr_t aState, const char* aCsvPath, const char* aDbPath, bool aPrintLog) {
    return (int)aState + (int)strlen(aCsvPath) * 100 + (int)strlen(aDbPath) * 10000 + (aPrintLog ? 1 : 0);
}
