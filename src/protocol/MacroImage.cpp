/*
 * Lays out the stored macros as the byte image the mouse plays from, then cuts that image into
 * chunks for sending. BuildMacroImage walks the macros in order, writes each one's start offset
 * into the header and calls EncodeMacroStep for every step that is not a delay. An event's delay
 * is only known once the next event or the macro's end is reached, so the loop keeps the write
 * position c and a pointer to the latest event, and patches that event later.
 */
#include "protocol/MacroImage.h"

#include <algorithm>

#include "protocol/KeyTables.h"

namespace protocol {

namespace {

constexpr uint8_t kEndBit = 0x80;
constexpr int64_t kDelayBetweenEvents = 10;
// The event carries its delay in two bytes; a longer total waits as long as the mouse can.
constexpr int64_t kLongestDelay = 0xFFFF;

bool Contains(const std::u16string& text, std::u16string_view word) {
    return text.find(word) != std::u16string::npos;
}

// ORs instead of assigning, so any bits EncodeMacroStep already put in byte 1 stay set. Example:
// 70000 is clamped to 0xFFFF and -5 is clamped to 0.
void OrDelay(uint8_t* event, int64_t delay) {
    const auto ms = static_cast<uint16_t>(std::clamp<int64_t>(delay, 0, kLongestDelay));
    event[0] |= static_cast<uint8_t>(ms & 0xFF);
    event[1] |= static_cast<uint8_t>(ms >> 8);
}

}  // namespace

MacroEventCode EncodeMacroStep(const MacroStepData& step) {
    MacroEventCode code;
    switch (step.type) {
        case kStepKeyDown:
        case kStepKeyUp: {
            // Virtual keys 224..231 use the modifier variant of the key actions.
            const bool variant = step.value >= 224 && step.value <= 231;
            if (step.type == kStepKeyDown) {
                code.action = variant ? 0x41 : 0x42;
            } else {
                code.action = variant ? 0x01 : 0x02;
            }
            code.code = static_cast<uint8_t>(VirtualKeyToUsage(step.value));
            break;
        }
        case kStepMouseDown:
        case kStepMouseUp:
            // A button step whose description names a scroll direction becomes the same wheel
            // event as kStepWheelUp or kStepWheelDown, whether it is a down or an up step.
            if (Contains(step.desc, u"Scroll Up")) {
                code.action = 0x44, code.code = 0x01;
            } else if (Contains(step.desc, u"Scroll Down")) {
                code.action = 0x44, code.code = 0xFF;
            } else {
                code.action = step.type == kStepMouseDown ? 0x43 : 0x03;
                code.code = static_cast<uint8_t>(step.value & 0xFF);
            }
            break;
        case kStepWheelUp:
            code.action = 0x44, code.code = 0x01;
            break;
        case kStepWheelDown:
            code.action = 0x44, code.code = 0xFF;
            break;
        case kStepMoveLeft:
        case kStepMoveRight:
        case kStepMoveUp:
        case kStepMoveDown:
            code.action = 0x46, code.code = static_cast<uint8_t>(step.value & 0xFF);
            break;
        case kStepMoveCombined: {
            // The value's low byte is the first part and its next byte the second. The code byte
            // puts the second's low nibble under the first shifted up four bits, and each part's
            // bit 7 goes to bit 6 or bit 7 of byte 1. Example: 0x0302 gives code 0x23 and no high
            // bits.
            const int first = step.value & 0xFF;
            const int second = (step.value >> 8) & 0xFF;
            code.action = 0x46;
            code.code = static_cast<uint8_t>(((second & 0x0F) | (first << 4)) & 0xFF);
            code.delayHighBits =
                static_cast<uint8_t>(((first & 0x80) ? 0x40 : 0) | ((second & 0x80) ? 0x80 : 0));
            break;
        }
        default:
            break;
    }
    return code;
}

MacroImage BuildMacroImage(const std::vector<MacroSteps>& macros) {
    MacroImage image;
    // The full zeroed buffer makes unused header entries read 0, and c starts just past the
    // header.
    image.bytes.assign(kMacroImageCapacity, 0);
    uint8_t* bytes = image.bytes.data();
    size_t c = kMacroHeaderSize;
    // Checks that one more 4-byte event fits: at c = 4220 it does, at 4221 it does not.
    const auto room = [&] { return c + 4 <= kMacroImageCapacity; };

    for (size_t i = 0; i < macros.size(); ++i) {
        if (i >= kMaxMacros || !room()) {
            image.truncated = true;
            break;
        }
        // Example: a macro that starts at 0x0140 writes 40 01 into its header entry.
        bytes[2 * i] = static_cast<uint8_t>(c & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(c >> 8);
        ++image.macrosPlaced;

        const MacroSteps& steps = macros[i];
        uint8_t* previous = nullptr;  // the macro's latest event
        // Summed in 64 bits: the store's steps are any 32-bit values, and even millions of
        // steps of the largest value cannot overflow this total.
        int64_t delay = 0;
        for (size_t s = 0; s < steps.size(); ++s) {
            const MacroStepData& step = steps[s];
            const bool last = s + 1 == steps.size();
            if (step.type == kStepDelay) {
                delay += step.value;
                // A trailing delay has no later event to go before, so it is written onto the last
                // event here, together with the end bit.
                if (last && previous) {
                    OrDelay(previous, delay);
                    previous[2] |= kEndBit;
                }
                continue;
            }
            if (!room()) {
                image.truncated = true;
                break;
            }
            if (previous) {
                // Three delay steps of 100 before this event put 300 on the previous one.
                OrDelay(previous, delay > 0 ? delay : kDelayBetweenEvents);
            }
            uint8_t* event = bytes + c;
            const MacroEventCode code = EncodeMacroStep(step);
            event[1] = code.delayHighBits;
            event[2] = static_cast<uint8_t>(code.action | (last ? kEndBit : 0));
            event[3] = code.code;
            previous = event;
            delay = 0;
            c += 4;
        }
        if (!previous) {
            // No event at all (no steps, or only delays): a lone terminator keeps the macro's
            // start from pointing at the next macro.
            bytes[c + 2] = kEndBit;
            c += 4;
        } else {
            previous[2] |= kEndBit;  // also ends a macro that was cut short at the image end
        }
    }
    // Trims to the bytes used; with no macros only the 64 header bytes remain.
    image.bytes.resize(c);
    return image;
}

std::vector<MacroChunk> SplitMacroImage(const std::vector<uint8_t>& image) {
    std::vector<MacroChunk> chunks;
    const size_t chunkSize = static_cast<size_t>(kMacroChunkSize);
    // Example: a 200-byte image gives chunks at offsets 0, 56, 112 and 168 with lengths 56, 56, 56
    // and 32.
    for (size_t offset = 0; offset < image.size(); offset += chunkSize) {
        MacroChunk chunk;
        chunk.offset = static_cast<uint16_t>(offset);
        chunk.length = static_cast<uint8_t>(std::min(chunkSize, image.size() - offset));
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(offset), chunk.length,
                    chunk.data.begin());
        chunks.push_back(chunk);
    }
    return chunks;
}

}  // namespace protocol
