#pragma once
// The behaviour attached to tables and fields of the configuration database: the limit on rows a
// user may insert, derived fields, names and messages copied into other tables, time and date
// normalisation and the user-code warnings. Every change passes through here, whether the editor
// or a codec makes it, because the tables call this hook from Table::setValue / append / remove.
//
// Attach with FieldRules rules(db, flags, &notifier); the constructor calls db.setRules(this) and the
// destructor detaches it again.

#include "data/Database.h"
#include "data/ModelProfile.h"
#include "data/TransferFlags.h"
#include "data/UserNotifier.h"

#include <QLoggingCategory>
#include <QString>
#include <optional>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcFieldRules)

namespace qor {

// The system default locale's separators, one character each (":" and "/" when the locale's
// formats have none).
QString localeTimeSeparator();
QString localeDateSeparator();

// Normalises a time or date text of `size` characters (8: three pairs, 5: two pairs). A text shorter
// than size becomes zeros; a blank pair (either character a space) becomes "00"; a pair above its
// maximum becomes the maximum. When a pair is rewritten the text is rebuilt with `sep` between pairs.
// nullopt when a pair is not a number (the value then stays as typed).
std::optional<QString> normaliseTimeText(const QString& text, int size, const int (&maxima)[3],
                                         const QString& sep);

class FieldRules : public FieldRulesHook {
public:
    FieldRules(Database& db, TransferFlags& flags, UserNotifier* notifier = nullptr);
    ~FieldRules() override;
    FieldRules(const FieldRules&) = delete;
    FieldRules& operator=(const FieldRules&) = delete;

    void setNotifier(UserNotifier* notifier) { notifier_ = notifier; }
    UserNotifier* notifier() const { return notifier_; }
    TransferFlags& flags() const { return flags_; }

    // The profile of the installation last seen with a known model: an installation whose model text
    // matches no model keeps the previous one.
    const ModelProfile& profile();
    // How many rows a user may have in the table under its current parent; -1 = no limit.
    int insertLimit(const Table& t);

    // Copies input `inputPos`'s name and message into the wireless inputs, the first-family radio
    // channels linked to it and its Contact ID report row. Runs on every change of the input's name
    // or message; the editor calls it after it renames a device's wireless zone.
    void propagateInputName(int inputPos);

    // FieldRulesHook
    bool beforeSet(Table& t, int pos, int field, QVariant& value, ChangeOrigin origin) override;
    void afterSet(Table& t, int pos, int field, const QVariant& oldValue, ChangeOrigin origin) override;
    bool allowInsert(Table& t, ChangeOrigin origin) override;
    void beforeDelete(Table& t, int pos) override;

    enum class Rule : quint8 {
        None,
        InputText,       // CDSet_Ingressi _Nome, _Msg1.._Msg5
        InputType,       // CDSet_Ingressi _TipoIngresso
        InputFunction,   // CDSet_Ingressi _FuncIngresso
        LinkUser,        // CDSet_Ingressi _LinkUser
        InputModule,     // CDSet_ExpIngressi _Enable
        OutputFunction,  // CDSet_Uscite _FunzioneUscita
        PulseTime,       // CDSet_Uscite _PulseDuration, _PulseDelay
        TimerTime,       // CDSet_Time_Timers _Ora
        ExclusionDate,   // CDSet_Time_Esclusione_Data _Data1, _Data2
        UserCode,        // CDSet_Utenti _Codice
        UserName,        // CDSet_Utenti _Nome
        Word,            // CDSet_Messaggi _Messaggio
        Count
    };

private:
    // Field positions of the tables the rules read and write, looked up once.
    struct Channels {
        int in[5] = {-1, -1, -1, -1, -1};
        int name[5] = {-1, -1, -1, -1, -1};
    };
    struct MessageFields {
        Table* table = nullptr;
        int msg[4] = {-1, -1, -1, -1};
        int imsg[4] = {-1, -1, -1, -1};
    };

    Rule ruleFor(const Table& t, int field) const;
    void on(Table& t, Rule r, int pos);

    // Rules on inputs (FieldRulesInputs.cpp).
    void inputTypeChanged(int inputPos);
    void unlinkRadioChannels(Table& devices, const Channels& ch, int inputId);
    void inputModuleChanged();
    // Rules on outputs, users and words (FieldRules.cpp).
    void linkUserChanged(int inputPos);
    void userCodeChanged(int userPos);
    void userNameChanged(int userPos);
    void wordChanged(int wordPos);

    Database& db_;
    TransferFlags& flags_;
    UserNotifier* notifier_ = nullptr;
    ModelProfile profile_ = ModelProfile::startup();

    Table* master_;
    Table* inputs_;
    Table* outputs_;
    Table* users_;
    Table* userLinks_;
    Table* zoneRadio_;
    Table* devices_;
    Table* devices800_;
    Table* cidEvents_;

    std::vector<std::vector<Rule>> rules_;  // [table index][field index]
    std::vector<MessageFields> messageTables_;  // inputs, outputs, partitions, groups
    Channels devCh_;
    Channels dev800Ch_;

    bool active_[int(Rule::Count)] = {};
};

} // namespace qor
