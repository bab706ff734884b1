#pragma once
// The panel image of an installation: the bytes of every block last exchanged with the panel, by step
// and record, with the panel's identity seen at login and the time. It tells "send changes" which
// blocks the panel already holds. It is bookkeeping beside the installation, kept in the table
// __panel_image of the database file; the program tables never hold it.

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <utility>

namespace qor {

struct PanelImage {
    using Key = std::pair<int, int>; // step, record
    QMap<Key, QByteArray> blocks;
    int model = 0;        // the model id of the status image
    QString firmware;     // the version line of the status image
    QDateTime time;       // when the last transfer that added to it ended (UTC)

    bool isEmpty() const { return blocks.isEmpty(); }
    bool sameIdentity(int otherModel, const QString& otherFirmware) const
    {
        return model == otherModel && firmware == otherFirmware;
    }
    // Blocks of a newer transfer replace the same blocks; the identity and time become the newer ones.
    // Blocks of another panel say nothing about this one: they are dropped.
    void merge(const PanelImage& newer)
    {
        if (!sameIdentity(newer.model, newer.firmware))
            blocks.clear();
        for (auto it = newer.blocks.cbegin(); it != newer.blocks.cend(); ++it)
            blocks.insert(it.key(), it.value());
        model = newer.model;
        firmware = newer.firmware;
        time = newer.time;
    }
};

} // namespace qor
