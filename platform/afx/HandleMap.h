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
#include <unordered_map>
#include <vector>

template <typename Handle, typename Object, typename Traits>
class CHandleMap {
public:
    CHandleMap() = default;
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;
    ~CHandleMap() {
        for (auto& entry : m_temporary) Traits::ClearHandle(entry.second.get());
    }

    void SetPermanent(Handle h, Object* object) {
        if (!h) return;
        auto it = m_permanent.find(h);
        if (it != m_permanent.end()) {
            it->second = object;
            return;
        }
        // Contexts and objects made for one blit enter and leave the map many times a frame: a
        // node kept from an earlier removal spares an allocation each time.
        if (m_spareNodes.empty()) {
            m_permanent.emplace(h, object);
            return;
        }
        typename PermanentMap::node_type node = std::move(m_spareNodes.back());
        m_spareNodes.pop_back();
        node.key() = h;
        node.mapped() = object;
        m_permanent.insert(std::move(node));
    }
    // Forgets every wrapper of `h`: its handle was deleted or detached.
    void RemoveHandle(Handle h) {
        if (auto node = m_permanent.extract(h); node && m_spareNodes.size() < kSpareNodes)
            m_spareNodes.push_back(std::move(node));
        if (m_temporary.empty()) return;
        auto it = m_temporary.find(h);
        if (it == m_temporary.end()) return;
        Traits::ClearHandle(it->second.get());
        m_temporary.erase(it);
    }
    Object* LookupPermanent(Handle h) const {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }

    // The wrapper of `h` as a T: the permanent one when it is a T, else a temporary T.
    template <typename T>
    T* FromHandle(Handle h) {
        if (!h) return nullptr;
        if (Object* permanent = LookupPermanent(h)) {
            // Most lookups find a wrapper of exactly the class asked for, which needs no search
            // of the class hierarchy.
            if (typeid(*permanent) == typeid(T)) return static_cast<T*>(permanent);
            if (T* derived = dynamic_cast<T*>(permanent)) return derived;
        }
        auto it = m_temporary.find(h);
        if (it != m_temporary.end()) {
            if (T* existing = dynamic_cast<T*>(it->second.get())) return existing;
            Traits::ClearHandle(it->second.get());
            m_temporary.erase(it);
        }
        if (m_temporary.size() >= kSweepThreshold) SweepDead();
        auto made = std::make_unique<T>();
        Traits::SetHandle(made.get(), h);
        T* result = made.get();
        m_temporary.emplace(h, std::move(made));
        return result;
    }

    std::size_t TemporaryCount() const { return m_temporary.size(); }

private:
    using PermanentMap = std::unordered_map<Handle, Object*>;

    static constexpr std::size_t kSweepThreshold = 64;
    static constexpr std::size_t kSpareNodes = 16;

    void SweepDead() {
        for (auto it = m_temporary.begin(); it != m_temporary.end();) {
            if (Traits::Alive(it->first)) {
                ++it;
            } else {
                Traits::ClearHandle(it->second.get());
                it = m_temporary.erase(it);
            }
        }
    }

    PermanentMap m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Object>> m_temporary;
    std::vector<typename PermanentMap::node_type> m_spareNodes;
};
