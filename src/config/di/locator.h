#pragma once

#include <any>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tavora::di {

// The process-wide registry of single instances keyed by type. Every entry is created at
// registration and lives until the registry ends; an entry may be unregistered and
// registered again (the HTTP client is replaced each time a candidate host is tried).
class Locator {
public:
    Locator() = default;
    Locator(const Locator&) = delete;
    Locator& operator=(const Locator&) = delete;
    ~Locator() { reset(); }

    template <class T> T& registerSingleton(std::unique_ptr<T> instance)
    {
        const std::type_index key(typeid(T));
        if (m_entries.contains(key))
            throw std::logic_error("type already registered in the locator");
        T* raw = instance.get();
        m_entries.emplace(key, Entry{std::shared_ptr<void>(std::move(instance)), m_order.size()});
        m_order.push_back(key);
        return *raw;
    }

    template <class T> void unregister()
    {
        const std::type_index key(typeid(T));
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            return;
        m_entries.erase(it);
        std::erase(m_order, key);
    }

    template <class T> [[nodiscard]] bool isRegistered() const
    {
        return m_entries.contains(std::type_index(typeid(T)));
    }

    template <class T> [[nodiscard]] T& get() const
    {
        auto it = m_entries.find(std::type_index(typeid(T)));
        if (it == m_entries.end())
            throw std::logic_error("type not registered in the locator");
        return *static_cast<T*>(it->second.instance.get());
    }

    [[nodiscard]] const std::vector<std::type_index>& registrationOrder() const { return m_order; }

    // Drops every entry, the latest first.
    void reset()
    {
        while (!m_order.empty()) {
            m_entries.erase(m_order.back());
            m_order.pop_back();
        }
    }

private:
    struct Entry {
        std::shared_ptr<void> instance;
        size_t order;
    };
    std::unordered_map<std::type_index, Entry> m_entries;
    std::vector<std::type_index> m_order;
};

// The program's registry; `setupLocator` fills it once.
Locator& locator();

} // namespace tavora::di
