/*
 * An in-memory registry: a tree of Nodes under an unnamed root, each holding its values in
 * insertion order and its children keyed by folded name. Lookups therefore ignore ASCII case,
 * while each key keeps the spelling it was created with. Paths split on backslashes, with leading
 * and trailing ones dropped, and an empty inner part makes a path invalid. Find only walks the
 * tree, while Make creates missing keys along the way. Writes fail for every key under
 * failPrefix_, and writes_ counts successful value writes.
 */
#include "common/memory_registry.h"

#include "common/addon_protocol.h"

#include <algorithm>

namespace vp {

using addon::FoldValueName;

struct MemoryRegistry::Node {
    std::string name;
    std::vector<RegistryValue> values;
    std::map<std::string, std::unique_ptr<Node>> children; // by folded name: listed in name order

    // Linear search by ASCII case-insensitive name; values.end() when absent.
    std::vector<RegistryValue>::iterator FindValue(std::string_view valueName) {
        return std::find_if(values.begin(), values.end(), [&](const RegistryValue& v) {
            return addon::ValueNamesEqual(v.name, valueName);
        });
    }
};

namespace {

// The parts of a key path; nullopt when a part is empty.
std::optional<std::vector<std::string>> SplitPath(std::string_view key) {
    // Trace: "\A\\B\" trims to "A\\B", then yields "A" and an empty part, so nullopt; "" or "\"
    // give an empty list, which stands for the root.
    while (!key.empty() && key.front() == '\\')
        key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    std::vector<std::string> parts;
    while (!key.empty()) {
        const auto at = key.find('\\');
        const auto part = key.substr(0, at);
        if (part.empty())
            return std::nullopt;
        parts.emplace_back(part);
        if (at == std::string_view::npos)
            break;
        key.remove_prefix(at + 1);
    }
    return parts;
}

// Each part ends in a backslash, so "a\b" gives "A\B\" and a prefix "A\" cannot match "AB\"; an
// invalid path folds to empty text, like the root.
std::string FoldedPath(std::string_view key) {
    std::string folded;
    if (const auto parts = SplitPath(key))
        for (const auto& p : *parts)
            folded += FoldValueName(p) + '\\';
    return folded;
}

} // namespace

MemoryRegistry::MemoryRegistry() : root_(std::make_unique<Node>()) {}
MemoryRegistry::~MemoryRegistry() = default;

MemoryRegistry::Node* MemoryRegistry::Find(std::string_view key) {
    const auto parts = SplitPath(key);
    if (!parts)
        return nullptr;
    Node* node = root_.get();
    for (const auto& part : *parts) {
        const auto it = node->children.find(FoldValueName(part));
        if (it == node->children.end())
            return nullptr;
        node = it->second.get();
    }
    return node;
}

MemoryRegistry::Node* MemoryRegistry::Make(std::string_view key) {
    const auto parts = SplitPath(key);
    if (!parts)
        return nullptr;
    Node* node = root_.get();
    for (const auto& part : *parts) {
        // operator[] inserts an empty pointer for a missing child, which is then filled; the
        // stored name is the spelling first used.
        auto& child = node->children[FoldValueName(part)];
        if (!child) {
            child = std::make_unique<Node>();
            child->name = part;
        }
        node = child.get();
    }
    return node;
}

bool MemoryRegistry::WritesFail(std::string_view key) const {
    // With failPrefix_ "Soft" (folded "SOFT\"), "soft\x" fails and "Software" does not; a
    // non-empty failPrefix_ that folds to empty text prefixes every key.
    return !failPrefix_.empty() && FoldedPath(key).starts_with(FoldedPath(failPrefix_));
}

std::optional<std::string> MemoryRegistry::Read(std::string_view key, std::string_view name) {
    Node* node = Find(key);
    if (!node)
        return std::nullopt;
    const auto it = node->FindValue(name);
    if (it == node->values.end())
        return std::nullopt;
    return it->text;
}

bool MemoryRegistry::Write(std::string_view key, std::string_view name, std::string_view text) {
    // Checked before Make, so a refused write creates no keys.
    if (WritesFail(key))
        return false;
    Node* node = Make(key);
    if (!node)
        return false;
    const auto it = node->FindValue(name);
    if (it == node->values.end())
        node->values.push_back({std::string(name), std::string(text)});
    else
        it->text = text;
    ++writes_;
    return true;
}

bool MemoryRegistry::DeleteValue(std::string_view key, std::string_view name) {
    Node* node = Find(key);
    // A missing key already lacks the value, so this succeeds even where writes would fail.
    if (!node)
        return true;
    if (WritesFail(key))
        return false;
    const auto it = node->FindValue(name);
    if (it != node->values.end())
        node->values.erase(it);
    return true;
}

bool MemoryRegistry::KeyExists(std::string_view key) {
    return Find(key) != nullptr;
}

bool MemoryRegistry::CreateKey(std::string_view key) {
    if (Find(key))
        return true;
    // An existing key counts as created even under the failing prefix.
    return !WritesFail(key) && Make(key) != nullptr;
}

bool MemoryRegistry::DeleteTree(std::string_view key) {
    const auto parts = SplitPath(key);
    if (!parts || parts->empty())
        return false; // the root stays
    if (!Find(key))
        return true;
    if (WritesFail(key))
        return false;
    // Find succeeded, so every parent exists and operator[] below adds nothing.
    std::vector<std::string> parentParts(parts->begin(), parts->end() - 1);
    Node* parent = root_.get();
    for (const auto& p : parentParts)
        parent = parent->children[FoldValueName(p)].get();
    parent->children.erase(FoldValueName(parts->back()));
    return true;
}

bool MemoryRegistry::MoveTree(std::string_view from, std::string_view to) {
    const auto fromParts = SplitPath(from);
    const auto toParts = SplitPath(to);
    if (!fromParts || !toParts || fromParts->empty() || toParts->empty() || !Find(from))
        return false;
    const std::string fromFolded = FoldedPath(from), toFolded = FoldedPath(to);
    // Same path ignoring case: nothing moves and the key keeps its old spelling.
    if (fromFolded == toFolded)
        return true;
    // A key cannot move into its own subtree; "A" to "AB" is allowed, since "AB\" does not start
    // with "A\", while "A" to "A\B" is refused.
    if (toFolded.starts_with(fromFolded) || WritesFail(from) || WritesFail(to))
        return false;
    // Detach the source, clear the target's place, and hang the source there under its new name.
    Node* fromParent = root_.get();
    for (std::size_t i = 0; i + 1 < fromParts->size(); ++i)
        fromParent = fromParent->children[FoldValueName((*fromParts)[i])].get();
    // Every parent of the source exists because Find succeeded, and the moved node keeps all its
    // values and children.
    auto moved = std::move(fromParent->children[FoldValueName(fromParts->back())]);
    fromParent->children.erase(FoldValueName(fromParts->back()));
    // The target is cleared after the source is detached, so this cannot remove the source; it is
    // true when the target is absent.
    DeleteTree(to);
    std::string toParent;
    for (std::size_t i = 0; i + 1 < toParts->size(); ++i)
        toParent = SubKeyPath(toParent, (*toParts)[i]);
    // Creates any missing parents of the target; an empty toParent gives the root.
    Node* parent = Make(toParent);
    moved->name = toParts->back();
    parent->children[FoldValueName(toParts->back())] = std::move(moved);
    return true;
}

std::vector<std::string> MemoryRegistry::SubKeys(std::string_view key) {
    std::vector<std::string> names;
    if (Node* node = Find(key))
        for (const auto& [folded, child] : node->children)
            names.push_back(child->name);
    return names;
}

std::vector<RegistryValue> MemoryRegistry::Values(std::string_view key) {
    Node* node = Find(key);
    // Returns a copy, so later writes do not change it.
    return node ? node->values : std::vector<RegistryValue>{};
}

} // namespace vp
