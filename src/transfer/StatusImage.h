#pragma once
// The panel's live status: the 448-byte image read by step 1 in seven records, and its decoded form
// that the live-status panel shows. Records 0..5 are only stored; the decoded form changes all at once
// when record 6 arrives, so an interrupted cycle leaves the shown state as it was.

#include <QByteArray>
#include <QString>
#include <array>

namespace qor {

// A battery or signal value of a wireless device: a percentage, or 0 with the text "??" when unknown.
struct LevelValue {
    int value = 0;
    QString text;   // "10%" .. "100%", or "??"
    bool operator==(const LevelValue&) const = default;
};

// Low 4 bits of a level byte: the first value (battery).
LevelValue levelLowHalf(quint8 v);
// High 4 bits of a level byte: the second value (signal).
LevelValue levelHighHalf(quint8 v);

// One 433 MHz device: lamps T, S, C1..C5 (all off when the panel sends 0xFF) and its two bars.
struct Radio433Status {
    bool enrolled = false;   // the panel reports the device (its state byte is not 0xFF)
    bool tamper = false;     // T
    bool supervision = false; // S
    std::array<bool, 5> contacts{}; // C1..C5
    LevelValue battery;
    LevelValue signal;
};

// One 868 MHz row (siren, device or remote control). Flags: T, S, C1, C2, C3 and two the panel
// does not show; a flag is true when its bit is 0 (and all are true for 0xFF).
struct Radio868Status {
    std::array<bool, 7> flags{};
    int battery = 0;
    int signal = 0;
};

struct StatusDecoded {
    std::array<bool, 64> inputs{};
    std::array<bool, 17> outputs{};
    QString gsmOperator;     // bytes 11..43
    QString gsmCredit;       // bytes 44..49, a space and the euro sign
    QString firmware;        // bytes 50..53
    QString hardware;        // bytes 54..57
    QString versionLine;     // "Ver. FW: " + firmware + " HW: " + hardware
    int gsmLevel = 0;        // bits 0..2 of byte 58
    int gsmGauge = 0;        // gsmLevel * 25, shown with "%"
    bool mainsLamp = false;  // bit 3 of byte 58
    int batteryLevel = 0;    // bits 4..6 of byte 58
    int batteryGauge = 0;    // batteryLevel * 20
    bool panelTamper = false;  // "SISTEMOS SABOTAZAS"
    bool lineTamper = false;   // "LINIJOS SABOTAZAS"
    bool moduleTamper = false; // "MODULIU SABOTAZAS"
    int panelModelId = 0;    // low 4 bits of byte 60
    std::array<Radio433Status, 64> radio433{};
    std::array<Radio868Status, 8> sirens868{};
    std::array<Radio868Status, 64> devices868{};
    std::array<Radio868Status, 40> remotes868{}; // only battery and signal are carried for these
};

struct StatusImage {
    static constexpr int kRecords = 7;
    static constexpr int kRecordSize = 64;
    static constexpr int kSize = kRecords * kRecordSize; // 448

    QByteArray raw = QByteArray(kSize, '\0'); // records of the current cycle
    StatusDecoded decoded;                    // as of the last complete cycle
    int completeCycles = 0;

    // Stores record r (0..6) from the first 64 bytes of the reply; decodes the whole image after
    // record 6. Returns false for a record outside 0..6.
    bool storeRecord(int record, const QByteArray& reply);
    // Decodes the stored image into `decoded`.
    void decode();
};

// The panel's model identifier from a status image: low 4 bits of byte 60.
int statusModelId(const StatusImage& image);
// Decodes a whole 448-byte image (shorter images read as zero-filled).
StatusDecoded decodeStatus(const QByteArray& image);

} // namespace qor
