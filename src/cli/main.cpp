// Entry point of qorctl; the commands replace this placeholder.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::fprintf(stderr, "qorctl: no commands yet\n");
    return 2;
}
