// The key decoder fed arbitrary bytes: whatever the bytes, the keys, mouse reports,
// bell and break it decodes are the same whether the bytes come in one read or split
// into reads at any points (all at the same time), a break is asked for exactly when
// a break key came out, and a mouse report interpreted stays on the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/keycodes.h"
#include "platform/keydecode.h"

namespace {

struct Decoded {
    std::vector<KeyEvent> keys;
    std::vector<MouseReport> mouseReports;
    bool beep;
    bool breakTyped;
};

// The decoder's parameters, taken from the first input byte.
struct Parameters {
    unsigned char eraseChar;
    bool linuxConsole;
    int escapeDelay;
};

// Decodes `bytes` fed in the reads that end at each of `cuts` (and at the end), each
// read followed by the backend's report that no more has come yet, and after the
// last one time enough for every pending sequence to end.
Decoded decode(const Parameters &p, const unsigned char *bytes, size_t size, const std::vector<size_t> &cuts)
{
    KeyDecoder d;
    keyDecoderInit(d, p.eraseChar, p.linuxConsole, p.escapeDelay);
    const uint32_t now = 5000;
    size_t from = 0;
    for (size_t i = 0; i <= cuts.size(); i++) {
        size_t to = i < cuts.size() ? cuts[i] : size;
        keyDecoderFeed(d, bytes + from, static_cast<int>(to - from), now);
        keyDecoderTimePassed(d, now);
        int left = keyDecoderTimeLeft(d, now);
        if (left > sequenceTimeoutMilliseconds || left < -1)
            abort();
        from = to;
    }
    keyDecoderTimePassed(d, now + 60000);
    if (keyDecoderTimeLeft(d, now + 60000) != -1)
        abort(); // something still pends after every time was up
    return {std::vector<KeyEvent>(d.keys.begin(), d.keys.end()),
            std::vector<MouseReport>(d.mouseReports.begin(), d.mouseReports.end()), d.beepWanted, d.breakTyped};
}

bool same(const Decoded &a, const Decoded &b)
{
    if (a.keys.size() != b.keys.size() || a.mouseReports.size() != b.mouseReports.size() || a.beep != b.beep ||
        a.breakTyped != b.breakTyped)
        return false;
    for (size_t i = 0; i < a.keys.size(); i++)
        if (a.keys[i].scanCode != b.keys[i].scanCode || a.keys[i].charCode != b.keys[i].charCode)
            return false;
    for (size_t i = 0; i < a.mouseReports.size(); i++) {
        const MouseReport &x = a.mouseReports[i], &y = b.mouseReports[i];
        if (x.button != y.button || x.column != y.column || x.row != y.row || x.release != y.release)
            return false;
    }
    return true;
}

} // namespace

// Input: one byte of parameters, one byte choosing the split points, then the bytes
// the terminal sent.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int delays[] = {0, 10, 40, 100};
    Parameters p{(data[0] & 1) ? static_cast<unsigned char>(0x7F) : static_cast<unsigned char>(0x08),
                 (data[0] & 2) != 0, delays[(data[0] >> 2) & 3]};
    unsigned seed = data[1];
    const unsigned char *bytes = data + 2;
    size_t count = size - 2;

    Decoded whole = decode(p, bytes, count, {});

    std::vector<size_t> everyByte;
    for (size_t i = 1; i < count; i++)
        everyByte.push_back(i);
    if (!same(whole, decode(p, bytes, count, everyByte)))
        abort(); // byte by byte differs from one read

    std::vector<size_t> someCuts;
    unsigned step = (seed & 15) + 1;
    for (size_t i = step; i < count; i += step + (i * seed) % 7)
        someCuts.push_back(i);
    if (!same(whole, decode(p, bytes, count, someCuts)))
        abort(); // reads split at other points differ from one read

    bool breakKey = false;
    for (const KeyEvent &key : whole.keys)
        breakKey = breakKey || isBreakCharacter(key.charCode);
    if (breakKey != whole.breakTyped)
        abort(); // a break asked for without a break key, or a break key without one

    for (const MouseReport &r : whole.mouseReports) {
        MouseEvent event{};
        int action = interpretMouseReport(r, 1234, event);
        if (action == mouseQueued && (event.row < 0 || event.row >= 25 || event.column < 0 || event.column >= 80))
            abort(); // a queued event off the screen
    }
    return 0;
}
