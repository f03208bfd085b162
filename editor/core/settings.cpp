// settings: the live settings record, its defaults and stored form, and the
// alternate-key texts.
#include "editor/core/settings.h"

#include <cstring>

#include "editor/core/pntrfunc.h"

// Holds the built-in settings, turns a settings record into its stored bytes and back, and looks
// up the alternate keys. encodeSettings and decodeSettings go through one table of offsets, so a
// field moved in one moves in the other. Decoding copies values unchecked; repairSettings is what
// brings the columns and the tab-stop list into range. Resetting acts on the window win points to,
// while the alternate-key texts are one table for the whole program.
const EditorSettings defaultSettings = {
    80, // rightMargin
    0,  // leftMargin
    0,  // reserved
    {1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, -1},
    1,  // sortZoneStart
    10, // sortZoneStop
    1,  // sortAscending
    0,  // verifyMode
    0,  // attachSettings
    1,  // soundMode
    0,  // reserved
    1,  // compressMode
    {},
};

const char alternateKeyLetters[] = "QWERTYUIOPASDFGHJKLZXCVBNM1234567890-=";
// Slot i holds the text of letter i in alternateKeyLetters, so the order of the letters must match
// that of the slots.
char alternateKeys[alternateKeyCount][alternateKeySlot];

namespace {

// Offsets of the fields in the stored record.
const int offRightMargin = 0, offLeftMargin = 2, offReserved4 = 4, offTabStops = 6;
// The 27 tab stops take 54 bytes from offset 6, hence 60 here.
const int offSortZoneStart = 60, offSortZoneStop = 62, offSortAscending = 64;
const int offVerifyMode = 65, offAttachSettings = 66, offSoundMode = 67;
const int offReserved68 = 68, offCompressMode = 69, offReserved70 = 70;

void put16(unsigned char *bytes, int offset, int16_t value)
{
    // Unsigned, so that the shift is well defined for negatives: the -1 that ends the tab stops is
    // stored as FF FF.
    uint16_t v = static_cast<uint16_t>(value);
    bytes[offset] = static_cast<unsigned char>(v & 0xFF);
    bytes[offset + 1] = static_cast<unsigned char>(v >> 8);
}

int16_t get16(const unsigned char *bytes, int offset)
{
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
}

} // namespace

void resetSettings()
{
    win->settings = defaultSettings;
}

void clearAlternateKeys()
{
    memset(alternateKeys, 0, sizeof alternateKeys);
}

int alternateKeyIndex(char letter)
{
    // strchr also finds the closing NUL, which would give index 38, one past the last slot.
    if (letter == '\0')
        return -1;
    const char *found = strchr(alternateKeyLetters, letter);
    return found == nullptr ? -1 : static_cast<int>(found - alternateKeyLetters);
}

void encodeSettings(const EditorSettings &s, unsigned char bytes[settingsRecordSize])
{
    put16(bytes, offRightMargin, s.rightMargin);
    put16(bytes, offLeftMargin, s.leftMargin);
    put16(bytes, offReserved4, s.reserved4);
    for (int i = 0; i < tabStopCount; i++)
        put16(bytes, offTabStops + 2 * i, s.tabStops[i]);
    put16(bytes, offSortZoneStart, s.sortZoneStart);
    put16(bytes, offSortZoneStop, s.sortZoneStop);
    bytes[offSortAscending] = s.sortAscending;
    bytes[offVerifyMode] = s.verifyMode;
    bytes[offAttachSettings] = s.attachSettings;
    bytes[offSoundMode] = s.soundMode;
    bytes[offReserved68] = s.reserved68;
    bytes[offCompressMode] = s.compressMode;
    // With these 18 bytes all 88 are set, so the caller's buffer needs no clearing.
    memcpy(bytes + offReserved70, s.reserved70, sizeof s.reserved70);
}

void decodeSettings(const unsigned char bytes[settingsRecordSize], EditorSettings &s)
{
    s.rightMargin = get16(bytes, offRightMargin);
    s.leftMargin = get16(bytes, offLeftMargin);
    s.reserved4 = get16(bytes, offReserved4);
    for (int i = 0; i < tabStopCount; i++)
        s.tabStops[i] = get16(bytes, offTabStops + 2 * i);
    s.sortZoneStart = get16(bytes, offSortZoneStart);
    s.sortZoneStop = get16(bytes, offSortZoneStop);
    s.sortAscending = bytes[offSortAscending];
    s.verifyMode = bytes[offVerifyMode];
    s.attachSettings = bytes[offAttachSettings];
    s.soundMode = bytes[offSoundMode];
    s.reserved68 = bytes[offReserved68];
    s.compressMode = bytes[offCompressMode];
    memcpy(s.reserved70, bytes + offReserved70, sizeof s.reserved70);
}

namespace {

int16_t clampColumn(int16_t value, int16_t smallest)
{
    if (value < smallest)
        return smallest;
    return value > maxLineLength ? maxLineLength : value;
}

} // namespace

void repairSettings(EditorSettings &s)
{
    s.rightMargin = clampColumn(s.rightMargin, 1);
    s.sortZoneStart = clampColumn(s.sortZoneStart, 1);
    // Needs the start already clamped: start 300 and stop 10 become 255 and 255.
    s.sortZoneStop = clampColumn(s.sortZoneStop, s.sortZoneStart);
    for (int i = 0; i < tabStopCount; i++) {
        // Tested before the range check, as -1 would fail that too; entries after the end mark
        // stay as read.
        if (s.tabStops[i] == -1)
            return;
        // With 27 valid stops the last one gives way to the end mark.
        if (s.tabStops[i] < 1 || s.tabStops[i] > maxLineLength || i == tabStopCount - 1) {
            s.tabStops[i] = -1;
            return;
        }
    }
}
