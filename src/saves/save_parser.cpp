/*
 * Turns a save's JSON object into a model of records and back again. Reading looks each member's
 * name up in the record registry and yields a typed record, or a StoredRecord holding the raw JSON
 * when the name is unknown or the conversion throws. Writing puts that JSON back under the name it
 * came with, so content this build cannot interpret survives a load and a save.
 */
#include "saves/save_parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "platform/log.h"

namespace Corvid::Saves {

int ReadSerializationVersion(const SaveJson& header) {
    auto it = header.find("serializationVersion");
    if (it == header.end()) return 0;
    if (it->is_number_integer()) {
        auto v = it->get<std::int64_t>();
        // Read as 64 bits first, so that 3000000000 is seen to be out of range and gives 0 instead
        // of wrapping to a negative version.
        return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int>(v);
    }
    if (it->is_string()) {
        auto& text = it->get_ref<const std::string&>();
        int v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The number has to fill the whole text: "12" gives 12, while "12a" stops at the letter
        // and ends as 0, as does a number too large for int.
        if (ec == std::errc{} && end == text.data() + text.size()) return v;
    }
    return 0;
}

std::type_index RecordClassOf(const ISaveComponent& record) {
    if (auto* stored = dynamic_cast<const StoredRecord*>(&record)) return stored->Type;
    return typeid(record);
}

namespace {
SerializationHeader ReadHeader(const SaveJson& json) {
    if (!json.is_object()) throw std::runtime_error("Save header is not an object");
    SerializationHeader header;
    // A missing date throws and fails the whole load, whereas a missing version just reads as 0.
    json.at("saveDate").get_to(header.SaveTimestamp);
    header.Version = ReadSerializationVersion(json);
    return header;
}
}  // namespace

ModelPtr SaveParser::FromJson(const std::optional<SaveJson>& json) const {
    if (!json) return nullptr;
    if (!json->is_object()) throw std::runtime_error("Save is not a JSON object");
    auto model = std::make_shared<SaveModel>();
    bool hasHeader = false;
    std::vector<std::type_index> byCurrentName;  // classes read under their own name: a former name gives way
    for (auto& [name, value] : json->items()) {
        if (name == "header") {
            if (hasHeader) throw std::runtime_error("Duplicate header in save file");
            model->Header = ReadHeader(value);
            hasHeader = true;
            continue;
        }
        auto type = records.FindByName(name);
        if (!type) {
            // A record of a build that knows more: kept as the file held it and written back unchanged.
            model->Components.push_back(std::make_shared<const StoredRecord>(ForeignRecord, name, value));
            continue;
        }
        const bool current = name == type->name;
        // Either order of the two names ends the same: a former name met second is skipped here,
        // and one met first is erased below when the current name arrives.
        if (!current && std::find(byCurrentName.begin(), byCurrentName.end(), type->type) != byCurrentName.end()) continue;
        // Noted before the conversion, so a record that fails to read under its own name still
        // bars the former one.
        if (current) byCurrentName.push_back(type->type);
        RecordPtr record;
        try {
            record = type->fromJson(value);
        } catch (const std::exception& e) {
            Platform::Log::Error(fmt::format("Save record {0} could not be read and is kept as stored: {1}", name, e.what()));
            record = std::make_shared<const StoredRecord>(type->type, name, value);
        }
        // A later member of the same class replaces an earlier one.
        std::erase_if(model->Components, [&](const RecordPtr& r) { return RecordClassOf(*r) == type->type; });
        model->Components.push_back(std::move(record));
    }
    if (!hasHeader) model->Header = SerializationHeader::New(UtcNow(), serialization);
    return model;
}

SaveJson SaveParser::ToJson(const SaveModel& model) const {
    SaveJson json = SaveJson::object();
    SaveJson header = SaveJson::object();
    header["saveDate"] = model.Header.SaveTimestamp;
    header["serializationVersion"] = model.Header.Version;
    json["header"] = std::move(header);
    for (auto& component : model.Components) {
        if (!component) continue;
        const ISaveComponent& record = *component;
        if (auto* stored = dynamic_cast<const StoredRecord*>(&record)) {
            json[stored->Name] = stored->Json;
            continue;
        }
        auto type = records.FindByType(typeid(record));
        if (!type) continue;
        // A record read under its former name is written under the current one, so the next save
        // completes the renaming.
        json[type->name] = type->toJson(record);
    }
    return json;
}

}  // namespace Corvid::Saves
