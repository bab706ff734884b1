/*
 * Reads a password from stdin with terminal echo turned off and puts the previous terminal
 * settings back afterwards; stdinIsTerminal lets a caller decide whether to prompt at all.
 */
#include "cli/PasswordPrompt.h"

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace qor::cli {

bool stdinIsTerminal()
{
    return ::isatty(STDIN_FILENO) == 1;
}

QString promptPassword(const QString& prompt)
{
    std::fputs(prompt.toUtf8().constData(), stderr);
    std::fflush(stderr);
    // When stdin is not a terminal, tcgetattr fails, so echo is left as it is and the line is read
    // as piped input; at most 256 bytes are kept.
    termios old{};
    const bool haveTerm = ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (haveTerm) {
        termios quiet = old;
        quiet.c_lflag &= tcflag_t(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    for (int c = std::getchar(); c != EOF && c != '\n' && line.size() < 256; c = std::getchar())
        line.push_back(char(c));
    if (haveTerm)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::fputc('\n', stderr);
    return QString::fromStdString(line);
}

} // namespace qor::cli
