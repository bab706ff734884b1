#pragma once
// Gathers the panel image of one transfer from the engine: every block the panel accepted or sent, the
// panel identity of the status read at login, and the end. The image counts only when the transfer
// ended with "Atlikta"; the caller then merges it into the stored image.

#include "data/PanelImage.h"

#include <QObject>

namespace qor {

class TransferEngine;

class PanelImageRecorder : public QObject {
    Q_OBJECT
public:
    explicit PanelImageRecorder(QObject* parent = nullptr) : QObject(parent) {}

    // Takes the engine's block hook; one recorder per engine.
    void attach(TransferEngine& engine);
    // Starts a new image (the engine may run several transfers).
    void reset();

    bool complete() const { return complete_; }
    const PanelImage& image() const { return image_; }

    // Whether a block of the step belongs in the image: configuration blocks only, not the login, the
    // live status or the event log.
    static bool keepsStep(int step);

private:
    PanelImage image_;
    bool complete_ = false;
};

} // namespace qor
