// The program file: everything happens in program_entry.
#include "main_window.h"

int main(int argc, char** argv) {
    return program_entry(argc, argv);
}
