// The address sanitizer's defaults for this test program.
//
// The GL driver's libraries are loaded at run time and keep dynamic thread-local storage. To find such blocks
// the sanitizer guesses a header layout that current C libraries no longer have; when a block happens to sit
// at a particular page offset, the guess yields a bogus range and the leak checker crashes while scanning it.
// Not tracking dynamic thread-local storage avoids that; static thread-local storage, stacks, globals and the
// heap are still scanned, and what the driver alone holds there is covered by tests/lsan.supp.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
