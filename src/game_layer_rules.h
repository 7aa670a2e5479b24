// Included by the build before every source of the game's layers: the C library's file, process
// and environment calls do not compile there, so that the game reaches the machine only through
// the platform's services. The system headers come first, so that their own declarations stand.
#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

// The standard headers the game's layers use, read here before the names below are taken: their
// inline code may call what the game may not. A new one goes on this list, or its first use fails
// to compile with an error that points at a name below.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

// Each call becomes a name that is declared nowhere, and the compiler's error names the call.
#define fopen(...) fopen_is_not_for_the_game_use_platform_files
#define freopen(...) freopen_is_not_for_the_game_use_platform_files
#define fdopen(...) fdopen_is_not_for_the_game_use_platform_files
#define fclose(...) fclose_is_not_for_the_game_use_platform_files
#define fread(...) fread_is_not_for_the_game_use_platform_files
#define fwrite(...) fwrite_is_not_for_the_game_use_platform_files
#define fgets(...) fgets_is_not_for_the_game_use_platform_files
#define fputs(...) fputs_is_not_for_the_game_use_platform_error_or_text_screen
#define fprintf(...) fprintf_is_not_for_the_game_use_platform_error_or_text_screen
#define printf(...) printf_is_not_for_the_game_use_platform_text_screen
#define puts(...) puts_is_not_for_the_game_use_platform_text_screen
#define perror(...) perror_is_not_for_the_game_use_platform_error
#define tmpfile(...) tmpfile_is_not_for_the_game_use_platform_files
#define rename(...) rename_is_not_for_the_game_use_platform_files
#define open(...) open_is_not_for_the_game_use_platform_files
#define openat(...) openat_is_not_for_the_game_use_platform_files
#define creat(...) creat_is_not_for_the_game_use_platform_files
#define read(...) read_is_not_for_the_game_use_platform_files
#define write(...) write_is_not_for_the_game_use_platform_files
#define close(...) close_is_not_for_the_game_use_platform_files
#define unlink(...) unlink_is_not_for_the_game_use_platform_files
#define rmdir(...) rmdir_is_not_for_the_game_use_platform_files
#define mkdir(...) mkdir_is_not_for_the_game_use_platform_files
#define chdir(...) chdir_is_not_for_the_game_use_platform_files
#define getcwd(...) getcwd_is_not_for_the_game_use_platform_files
#define exit(...) exit_is_not_for_the_game_throw_program_end
#define _exit(...) _exit_is_not_for_the_game_throw_program_end
#define quick_exit(...) quick_exit_is_not_for_the_game_throw_program_end
#define getenv(...) getenv_is_not_for_the_game_use_platform_launcher
#define setenv(...) setenv_is_not_for_the_game
#define putenv(...) putenv_is_not_for_the_game
#define system(...) system_is_not_for_the_game
#define popen(...) popen_is_not_for_the_game
#define fork(...) fork_is_not_for_the_game
#define execv(...) execv_is_not_for_the_game
#define execvp(...) execvp_is_not_for_the_game
#define kill(...) kill_is_not_for_the_game
#define sleep(...) sleep_is_not_for_the_game_use_platform_pace
#define usleep(...) usleep_is_not_for_the_game_use_platform_pace
