// Expansion modules, keypads, readers, wireless devices, timers and the event log, each field in
// its stored order (the column order of the file and of the editor's grids).

#include "data/SchemaTables.h"

namespace qor::schemadef {

// buildSchema appends these tables after the core tables. Every table nested here comes later in
// the list than its holder: CDSet_Leds follows CDSet_Prese, and the three CDSet_Time_* tables held
// by CDSet_Time_Timers follow it. numbered expands a run in order, so numbered(boolean("_Sound"),
// 1, 4) becomes _Sound1, _Sound2, _Sound3 and _Sound4. Nested fields such as "_Leds" get no column
// in the file. storedOnly fields keep their column and grid place, but no rule reads or writes
// them.
std::vector<TableDef> moduleTables()
{
    // In CDSet_Log the program name of "_Log_ColorRowDate" would otherwise be table name plus
    // stored name, "CDSet_Log_Log_ColorRowDate". programName sets it to "CDSet_Log_ColorRowDate"
    // instead. This table alone orders its rows by "_DataOra1"; every other table uses the default
    // "_ID". A text size is the most characters the field holds; for example, "_Nome" in
    // CDSet_ExpGSM allows 64 where the other modules allow 30. Input rules appear only on fields
    // the user types into, such as "_ID_Radio", which takes up to ten hexadecimal digits.
    return {
        // input expansion modules
        table("CDSet_ExpIngressi", {
            integer("_ID"),
            text("_Nome", 30),
            boolean("_Enable"),
        }),
        // output expansion modules
        table("CDSet_ExpUscite", {
            integer("_ID"),
            text("_Nome", 30),
            boolean("_Enable"),
        }),
        // wireless receiver modules
        table("CDSet_ExpRadio", {
            integer("_ID"),
            text("_Nome", 30),
            boolean("_Enable"),
        }),
        // GSM modules
        table("CDSet_ExpGSM", {
            integer("_ID"),
            text("_Nome", 64),
            boolean("_Enable"),
        }),
        // network modules
        table("CDSet_ExpIP", {
            integer("_ID"),
            text("_Nome", 30),
            boolean("_Enable"),
        }),
        // keypads
        table("CDSet_Tastiere", {
            integer("_ID"),
            text("_Nome", 30),
            boolean("_Enable"),
            numbered(boolean("_Sound"), 1, 4),
            text("_M1", 64),
            text("_M2", 64),
            integer("_IdxM1").storedOnly(),
            integer("_IdxM2").storedOnly(),
        }),
        // readers
        table("CDSet_Prese", {
            integer("_ID"),
            text("_Nome", 30),
            boolean("_Enable"),
            numbered(boolean("_Sound"), 1, 3),
            nested("_Leds", "CDSet_Leds"),
        }),
        // LED assignments of a reader
        table("CDSet_Leds", {
            integer("_ID"),
            text("_Nome", 30),
            boolean("_Enable"),
            numbered(boolean("_Led"), 1, 5),
        }),
        // wireless devices, first radio family
        table("CDSet_DeviceRadio", {
            integer("_ID"),
            text("_Nome", 16),
            text("_ExpNum", 30),
            text("_NomeDevice", 30),
            integer("_Tipo"),
            integer("_IngressiCount").storedOnly(),
            numbered(integer("_InAssociato").storedOnly(), 1, 5),
            integer("_Segnale"),
            integer("_Batt"),
            integer("_Supervisione"),
            integer("_SegnaleIstantaneo").storedOnly(),
            numbered(integer("_Spare").storedOnly(), 1, 4),
            numbered(text("_Input", 64), 1, 5),
            numbered(integer("_In"), 1, 5),
        }),
        // wireless devices, second radio family
        table("CDSet_DeviceRadio800", {
            integer("_ID"),
            text("_Nome", 16).input(kSixteenAlnum),
            text("_ExpNum", 30),
            text("_NomeDevice", 30),
            integer("_Tipo"),
            text("_ID_Radio", 10).input(kTenHex),
            integer("_Batt"),
            integer("_Segnale"),
            numbered(integer("_InAssociato").storedOnly(), 1, 5),
            numbered(text("_Input", 64), 1, 5),
            numbered(integer("_In"), 1, 5),
            integer("_RemCrt_User"),
            integer("_RemCrt_Sensibility"),
            boolean("_RemCrt_Led"),
            boolean("_RemCrt_WakeUp"),
            integer("_RemCrt_Switch"),
            boolean("_RemCrt_PanicOn"),
            boolean("_RemCrt_PanicOff"),
            boolean("_RemCrt_TestMode"),
            boolean("_RemCrt_Buzzer"),
            boolean("_RemCrt_DoubleImp"),
            numbered(boolean("_RemCrt_T1P"), 1, 8),
            numbered(boolean("_RemCrt_T2P"), 1, 8),
            numbered(boolean("_RemCrt_T3P"), 1, 8),
            numbered(boolean("_RemCrt_T4P"), 1, 8),
            numbered(integer("_RemCrt_OutT"), 1, 4),
            numbered(integer("_RemCrt_ONOFF_OUT"), 1, 4),
            numbered(integer("_RemCrt_ONOFF_PRG"), 1, 4),
            numbered(boolean("_RemCrt_T1_Led"), 1, 4),
            numbered(boolean("_RemCrt_T2_Led"), 1, 4),
            numbered(boolean("_RemCrt_T3_Led"), 1, 4),
            numbered(boolean("_RemCrt_T4_Led"), 1, 4),
        }),
        // wireless inputs
        table("CDSet_ZoneRadio", {
            integer("_ID"),
            text("_Nome", 64),
            boolean("_Enable"),
        }),
        // input adaptation
        table("CDSet_Adattamento", {
            integer("_ID"),
            text("_Nome", 64),
            integer("_Adattamento"),
            text("_View", 64).storedOnly(),
        }),
        // days of the week
        table("CDSet_Time_Day", {
            integer("_ID"),
            text("_Nome", 30),
            nested("_TTimers", "CDSet_Time_Timers"),
            boolean("_Spare").storedOnly(),
        }),
        // timers of a day
        table("CDSet_Time_Timers", {
            integer("_ID"),
            text("_Nome", 30),
            text("_Ora", 5).input(kHoursMinutes),
            numbered(boolean("_DataEscusione"), 1, 8),
            nested("_TUscite", "CDSet_Time_Uscite"),
            nested("_TParziali", "CDSet_Time_Parziali"),
            nested("_TUtenti", "CDSet_Time_Utenti"),
        }),
        // users switched by a timer
        table("CDSet_Time_Utenti", {
            integer("_ID"),
            boolean("_Enable"),
            text("_Nome", 30),
            text("_OnOff", 30),
            integer("_Spare").storedOnly(),
        }),
        // partitions switched by a timer
        table("CDSet_Time_Parziali", {
            integer("_ID"),
            text("_Nome", 30),
            boolean("_Enable"),
            text("_OnOff", 30),
            integer("_Spare").storedOnly(),
        }),
        // outputs switched by a timer
        table("CDSet_Time_Uscite", {
            integer("_ID"),
            text("_Nome", 128),
            boolean("_Enable"),
            text("_OnOff", 30),
            integer("_Spare").storedOnly(),
        }),
        // exclusion periods
        table("CDSet_Time_Esclusione_Data", {
            integer("_ID"),
            text("_Nome", 16),
            date("_Data").storedOnly(),
            text("_Data1", 5).input(kDayMonth),
            text("_Data2", 5).input(kDayMonth),
        }),
        // arming timer (kept for the file; one row)
        table("CDSet_Timer", {
            integer("_ID"),
            date("_Inserimento").storedOnly(),
            date("_Disinserimento").storedOnly(),
            integer("_Utenti_ins").storedOnly(),
            integer("_Utenti_dis").storedOnly(),
        }),
        // programmed timer action (kept for the file; one row)
        table("CDSet_TimerProg", {
            integer("_ID"),
            date("_Data").storedOnly(),
            date("_Ora"),
            integer("_Azione").storedOnly(),
        }),
        // event log
        table("CDSet_Log", {
            integer("_ID"),
            integer("_IDEvento"),
            integer("_Arg"),
            integer("_Ora"),
            integer("_Min"),
            integer("_Giorno"),
            integer("_Mese"),
            integer("_Anno"),
            boolean("_Reading"),
            integer("_Sec"),
            integer("_Categoria"),
            text("_Spare1", 30).storedOnly(),
            text("_Spare2", 30).storedOnly(),
            text("_Categoria1", 30),
            text("_IDEvento1", 60),
            text("_Arg1", 60),
            date("_Data1"),
            timeOfDay("_Ora1").storedOnly(),
            text("_Reading1", 30),
            dateTime("_DataOra1"),
            integer("_ColorEvent"),
            boolean("_Log_ColorRowDate").programName("CDSet_Log_ColorRowDate"),
        }, "_DataOra1"),
    };
}

} // namespace qor::schemadef
