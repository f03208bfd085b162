// settings: the editor settings record of a window (right margin, tab stops, sort
// zone, mode flags; the active window's live copy is `win->settings`), its built-in
// defaults, its fixed 88-byte form in settings blocks and profiles, and the 38
// alternate-key texts stored beside it.
// The stored form is always built and read field by field, 16-bit values
// little-endian, so it does not depend on how the compiler lays out the struct.
#pragma once

#include <cstdint>

const int settingsRecordSize = 88; // bytes of the stored EditorSettings
const int tabStopCount = 27;       // entries of tabStops, the list ended by -1

// The settings of one window. Flags are bytes so that a loaded record is saved
// again exactly as it was read.
struct EditorSettings {
    int16_t rightMargin;            // right margin column, 1 to 255
    int16_t leftMargin;             // subtracted from rightMargin by reflow; no command sets it
    int16_t reserved4;              // stored and loaded unchanged
    int16_t tabStops[tabStopCount]; // entry 0 is column 1, the list is ended by -1
    int16_t sortZoneStart;          // first column of the sort zone
    int16_t sortZoneStop;           // last column of the sort zone
    uint8_t sortAscending;          // sort direction
    uint8_t verifyMode;             // replacements confirmed one by one
    uint8_t attachSettings;         // Save and Save & Exit append the settings block
    uint8_t soundMode;              // beeps enabled
    uint8_t reserved68;             // stored and loaded unchanged
    uint8_t compressMode;           // blanks compressed to tabs when saving
    uint8_t reserved70[18];         // stored and loaded unchanged
};

const int alternateKeyCount = 38;  // letter keys, digit keys, minus and equals
const int alternateKeyLength = 80; // longest text of one alternate key
const int alternateKeySlot = 82;   // bytes of one text slot (text and its NUL)

extern const EditorSettings defaultSettings;   // the built-in record of a new session
extern const char alternateKeyLetters[];        // "QWERTYUIOPASDFGHJKLZXCVBNM1234567890-="
extern char alternateKeys[alternateKeyCount][alternateKeySlot]; // the key texts, "" undefined

// Copies the built-in defaults into the live settings.
void resetSettings();
// Empties all 38 alternate-key texts.
void clearAlternateKeys();
// Index of an alternate key by its stored letter (capitals, digits, '-', '='), -1 if none.
int alternateKeyIndex(char letter);
// The stored 88-byte form of a record, and the record of a stored form.
void encodeSettings(const EditorSettings &settings, unsigned char bytes[settingsRecordSize]);
void decodeSettings(const unsigned char bytes[settingsRecordSize], EditorSettings &settings);
// Makes a record read from a file safe to use: rightMargin and the sort zone within
// 1 to 255 (the zone's stop not before its start), and the tab-stop list ended by -1
// at its first entry outside 1 to 255 (at the latest in the last entry). A record
// that is already sound is left exactly as it is.
void repairSettings(EditorSettings &settings);
