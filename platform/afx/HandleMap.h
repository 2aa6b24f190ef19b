// The framework's map from platform handles to wrapper objects. A wrapper that owns its handle
// (made by Create..., or Attach) is entered as permanent; FromHandle of any other handle makes a
// temporary wrapper that the map owns and that never deletes the handle. Temporaries go when
// their handle is deleted through a wrapper, and the map drops those of dead handles whenever it
// has collected many, so it stays small however many handles pass through it.
//
// Traits: static void SetHandle(Object*, Handle), static void ClearHandle(Object*) (so that the
// wrapper's destructor leaves the handle alone) and static bool Alive(Handle).
#pragma once

#include <memory>
#include <typeinfo>

#include "platform/afx/HandleHashMap.h"

template <typename Handle, typename Object, typename Traits>
class CHandleMap {
public:
    CHandleMap() = default;
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;
    ~CHandleMap() {
        m_temporary.ForEach(
            [](Handle, std::unique_ptr<Object>& o) { Traits::ClearHandle(o.get()); });
    }

    // Contexts and objects made for one blit enter and leave the map many times a frame: the
    // maps' arrays, once grown, take them without allocating.
    void SetPermanent(Handle h, Object* object) {
        if (h) m_permanent.Set(h, object);
    }
    // Forgets every wrapper of `h`: its handle was deleted or detached.
    void RemoveHandle(Handle h) {
        m_permanent.Take(h);
        RemoveTemporary(h);
    }
    // Enters `owner` as the permanent wrapper of `h` in place of any other wrapper of it:
    // RemoveHandle and SetPermanent in one.
    void Adopt(Handle h, Object* owner) {
        RemoveTemporary(h);
        SetPermanent(h, owner);
    }
    // RemoveHandle when `owner` is the permanent wrapper of `h`; false, and nothing forgotten,
    // otherwise.
    bool RemoveIfOwner(Handle h, Object* owner) {
        if (!m_permanent.RemoveIfEqual(h, owner)) return false;
        RemoveTemporary(h);
        return true;
    }
    Object* LookupPermanent(Handle h) const {
        Object* const* found = m_permanent.Find(h);
        return found ? *found : nullptr;
    }

    // The wrapper of `h` as a T: the permanent one when it is a T, else a temporary T.
    template <typename T>
    T* FromHandle(Handle h) {
        if (!h) return nullptr;
        // Most lookups find a permanent wrapper of exactly the class asked for.
        Object* permanent = LookupPermanent(h);
        if (permanent && typeid(*permanent) == typeid(T)) return static_cast<T*>(permanent);
        return FromHandleSlowly<T>(h, permanent);
    }

    std::size_t TemporaryCount() const { return m_temporary.size(); }

private:
    static constexpr std::size_t kSweepThreshold = 64;

    // The rest of FromHandle, kept apart so that the common case stays short.
    template <typename T>
    [[gnu::noinline]] T* FromHandleSlowly(Handle h, Object* permanent) {
        if (permanent) {
            if (T* wrapper = AsA<T>(permanent)) return wrapper;
        }
        if (std::unique_ptr<Object>* existing = m_temporary.Find(h)) {
            if (T* wrapper = AsA<T>(existing->get())) return wrapper;
            Traits::ClearHandle(existing->get());
            m_temporary.Take(h);
        }
        if (m_temporary.size() >= kSweepThreshold) SweepDead();
        auto made = std::make_unique<T>();
        Traits::SetHandle(made.get(), h);
        T* result = made.get();
        m_temporary.Set(h, std::move(made));
        return result;
    }

    void RemoveTemporary(Handle h) {
        if (m_temporary.empty()) return;
        if (std::unique_ptr<Object> temporary = m_temporary.Take(h))
            Traits::ClearHandle(temporary.get());
    }

    // `o` as a T, or nullptr. Most lookups find a wrapper of exactly the class asked for, which
    // needs no search of the class hierarchy.
    template <typename T>
    static T* AsA(Object* o) {
        if (typeid(*o) == typeid(T)) return static_cast<T*>(o);
        return dynamic_cast<T*>(o);
    }

    void SweepDead() {
        m_temporary.RemoveIf([](Handle h, std::unique_ptr<Object>& o) {
            if (Traits::Alive(h)) return false;
            Traits::ClearHandle(o.get());
            return true;
        });
    }

    HandleHashMap<Handle, Object*> m_permanent;
    HandleHashMap<Handle, std::unique_ptr<Object>> m_temporary;
};
