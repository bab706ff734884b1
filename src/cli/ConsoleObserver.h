#pragma once
// The transfer engine's observer for qorctl: progress on stdout and "Atlikta" on stdout, any other
// closing message and the model question on stderr; window-only effects are dropped. Progress is one
// line per record when stdout is not a terminal, one line updated in place when it is, and nothing
// but the closing message when quiet.

#include "transfer/TransferObserver.h"

#include <QString>
#include <cstdio>

namespace qor {
class TransferEngine;
}

namespace qor::cli {

class ConsoleObserver : public TransferObserver {
public:
    enum class Progress { Lines, Terminal, Quiet };

    ConsoleObserver(TransferEngine& engine, bool acceptModelMismatch, std::FILE* out = stdout,
                    std::FILE* err = stderr);

    // Lines unless told otherwise.
    void setProgress(Progress progress) { progress_ = progress; }
    Progress progress() const { return progress_; }

    void progressLine(const QString& line) override;
    void transferProgress(const TransferProgress& progress) override;
    void statusDecoded(const StatusImage& image) override;
    void modelQuestion(const QString& text) override;
    void connectionDialogNeeded() override;
    void closingMessage(const QString& text, MessageKind kind) override;

    // Prints each complete status image as it arrives (the status command).
    void setPrintStatus(bool print) { printStatus_ = print; }
    const QString& lastMessage() const { return lastMessage_; }

    // The updating line: "42%  zingsnis 12 is 62  Nustatymai: Moduliai 1/2  liko 0:35".
    static QString progressText(const TransferProgress& progress);

private:
    void clearProgressLine();

    TransferEngine& engine_;
    Progress progress_ = Progress::Lines;
    bool lineShown_ = false;
    bool accept_;
    std::FILE* out_;
    std::FILE* err_;
    bool printStatus_ = false;
    QString lastMessage_;
};

// A readable text of a decoded status image, one item per line.
QString statusReport(const StatusImage& image, int panelModelId);

// Writes a text with line ends of this platform (CR LF of the panel texts become one line end).
void printText(std::FILE* f, const QString& text);

} // namespace qor::cli
