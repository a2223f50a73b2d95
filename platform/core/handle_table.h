// A table of live objects addressed by handles that carry their kind and a generation, so a stale
// or foreign handle is recognised and refused instead of reaching freed or unrelated memory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ce::core {

// Every kind of handle the device hands out; the kind is part of the handle's value.
enum class HandleKind : std::uint8_t {
    Window = 1,
    DeviceContext,
    GdiObject,  // bitmaps, brushes, pens, fonts: one table, since the GDI calls take any of them
    Menu,
    Icon,
    Accelerator,
    RegistryKey,
    File,
    FindFile,
    Resource,
    Module,
};

// `ReservedLowBits` low bits of every handle stay clear, for callers that tag handles with flags
// (a window handle with its lowest bit set asks for its owned pop-ups too).
template <class T, HandleKind Kind, unsigned ReservedLowBits = 0>
class HandleTable {
  public:
    // Takes ownership of the object and answers its handle (never 0).
    std::uintptr_t Insert(std::unique_ptr<T> object) {
        std::uint32_t index;
        if (!freeSlots_.empty()) {
            index = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.object = std::move(object);
        return Encode(index, slot.generation);
    }

    // The live object of a handle, or nullptr for 0, a stale handle or one of another kind.
    T* Find(std::uintptr_t handle) const {
        const Slot* slot = SlotOf(handle);
        return slot ? slot->object.get() : nullptr;
    }
    template <class H>
    T* Find(H handle) const {
        return Find(reinterpret_cast<std::uintptr_t>(handle));
    }

    // Removes the object; its handle and every copy of it become stale.
    std::unique_ptr<T> Erase(std::uintptr_t handle) {
        Slot* slot = const_cast<Slot*>(SlotOf(handle));
        if (!slot) {
            return nullptr;
        }
        std::unique_ptr<T> object = std::move(slot->object);
        slot->generation = (slot->generation + 1) & kGenerationMask;
        freeSlots_.push_back(static_cast<std::uint32_t>(slot - slots_.data()));
        return object;
    }
    template <class H>
    std::unique_ptr<T> Erase(H handle) {
        return Erase(reinterpret_cast<std::uintptr_t>(handle));
    }

    // Calls f(handle, object&) for every live object, in slot order.
    template <class F>
    void ForEach(F&& f) const {
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].object) {
                f(Encode(i, slots_[i].generation), *slots_[i].object);
            }
        }
    }

    std::size_t Size() const { return slots_.size() - freeSlots_.size(); }

  private:
    static constexpr std::uint32_t kGenerationMask = 0xFFFF;

    struct Slot {
        std::unique_ptr<T> object;
        std::uint32_t generation = 1;
    };

    // Layout: kind in bits 40-47, generation in bits 24-39, slot index + 1 in bits 0-23
    // (shifted above the reserved low bits).
    static std::uintptr_t Encode(std::uint32_t index, std::uint32_t generation) {
        return (static_cast<std::uintptr_t>(Kind) << 40) |
               (static_cast<std::uintptr_t>(generation) << 24) |
               (static_cast<std::uintptr_t>(index + 1) << ReservedLowBits);
    }
    const Slot* SlotOf(std::uintptr_t handle) const {
        if ((handle >> 40) != static_cast<std::uintptr_t>(Kind)) {
            return nullptr;
        }
        if ((handle & ((1u << ReservedLowBits) - 1)) != 0) {
            return nullptr;
        }
        const std::uint32_t index =
            static_cast<std::uint32_t>((handle & 0xFFFFFF) >> ReservedLowBits);
        const std::uint32_t generation = static_cast<std::uint32_t>((handle >> 24) & 0xFFFF);
        if (index == 0 || index > slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[index - 1];
        return (slot.object && slot.generation == generation) ? &slot : nullptr;
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
};

template <class H>
H ToHandle(std::uintptr_t value) {
    return reinterpret_cast<H>(value);
}

}  // namespace ce::core
