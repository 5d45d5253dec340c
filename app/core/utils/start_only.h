#pragma once
// Marks a function that runs once at start (a registration of pages, tables or handlers): it is
// kept with the library's other start-only code (its static initialisers, all run when it loads),
// so the start touches a few pages of code rather than one in every module it registers.
#if defined(__GNUC__) && defined(__ELF__)
#define TV_START_ONLY [[gnu::cold, gnu::section(".text.startup")]]
#elif defined(__GNUC__)
#define TV_START_ONLY [[gnu::cold]]
#else
#define TV_START_ONLY
#endif
