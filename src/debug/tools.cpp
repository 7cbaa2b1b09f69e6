/*
 * Runs the debug panel's tools and the FPS and device overlays. Each tool needs its services
 * injected before Start, which fills its labels and, where it has buttons, subscribes them into
 * clicks; the handlers hold this, so clicks must be cleared before the tool goes. A click either
 * changes the tool's own choice, which is then shown again, or calls on an injected service. Level
 * number and wallet amounts are also written to the preference store and read back in Start. The
 * overlays decide in Awake whether to stay, then register with a visibility controller until they
 * are destroyed.
 */
#include "debug/tools.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>

#include "debug/panel.h"
#include "platform/log.h"

namespace Corvid::DebugPanel {

using Platform::Log;

namespace {

// The leading integer of `text` after blanks, as a field would read it; none when there is none.
std::optional<long long> ParseInteger(const std::string& text) {
    auto begin = text.data(), end = text.data() + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    // from_chars takes a minus sign but no plus, so a plus is stepped over by hand.
    if (begin < end && *begin == '+') ++begin;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // A ptr short of the end means something followed the digits: "7 " is trimmed and gives 7,
    // "7x" gives none. Empty text and a value beyond long long give none through ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

Platform::GameObject& ParentOf(Platform::Component& component) { return component.Owner(); }

}  // namespace

// ---- Level chooser ------------------------------------------------------------------------------

void ChooseLevelDebug::Start() {
    if (currentLabel) currentLabel->text = fmt::format("Lvl: <b>{0}</b>", levels->CurrentLevelNumber());
    // Goes through Choose, so a stored 0 or less becomes 1 and is written back at once; with
    // nothing stored the tool starts at 2.
    Choose(store->GetInt(Key, 2));
    if (lessButton) clicks.push_back(lessButton->onClick.Subscribe([this] { Choose(chosen - 1); }));
    if (moreButton) clicks.push_back(moreButton->onClick.Subscribe([this] { Choose(chosen + 1); }));
    if (moveButton) clicks.push_back(moveButton->onClick.Subscribe([this] { Move(); }));
}

// Every change of the level passes here, so the number shown, the one stored and the one Move uses
// are the same; less at 1 stays at 1.
void ChooseLevelDebug::Choose(int level) {
    chosen = std::max(level, 1);
    store->SetInt(Key, chosen);
    if (chosenLabel) chosenLabel->text = std::to_string(chosen);
}

void ChooseLevelDebug::EndEdit(const std::string& text) {
    auto typed = ParseInteger(text);
    if (!typed) return;
    // Clamped before the cast to int, which could not hold a typed 3000000000; that becomes
    // 2147483647, and -4 becomes 1.
    Choose(static_cast<int>(std::clamp<long long>(*typed, 1, INT32_MAX)));
}

void ChooseLevelDebug::Move() {
    // The provider has to be on the chosen level before the restart signal goes out, or its
    // handlers would find the old level current.
    levels->MoveTo(chosen);
    bus->FireWithInterfaces(Orvane::Levels::LevelRestarting{});
    // The open panel is this tool's ancestor: the first DebugPanel above it.
    for (auto* object = Owner().Parent(); object; object = object->Parent())
        if (auto* panel = object->GetComponent<DebugPanel>()) {
            panel->Close();
            // Nothing of this tool is used after Close, as the tool sits inside the panel being
            // closed.
            return;
        }
}

// ---- Level config viewer ------------------------------------------------------------------------

std::vector<std::string> LevelConfigDebug::Lines(const Orvane::Levels::LevelConfig& config) {
    // The first conversion sorts the members by name, so the list below gives the order and also
    // limits which members are shown.
    nlohmann::ordered_json json = nlohmann::json(config);
    std::vector<std::string> lines;
    // The record's own member order, not the sorted one.
    for (auto& name : {"LevelId", "AreaId", "MovementPattern", "LockAllMixesExceptEmpty", "LevelCompletionMode",
                       "GenerateAdditiveColors", "DisableLevelColorsModification", "AllowAnyColorGeneration"}) {
        auto it = json.find(name);
        if (it == json.end()) continue;
        lines.push_back(std::string(name) + ": <b>" + it->dump(4) + "</b>");
    }
    return lines;
}

void LevelConfigDebug::Start() {
    auto& level = levels->CurrentLevel();
    if (!level || !level->Config) return;
    auto document = templates->Load(lineTemplate);
    auto* rect = Owner().GetComponent<Platform::RectTransform>();
    float y = 0.0f;
    for (auto& text : Lines(*level->Config)) {
        auto& object = templates->Instantiate(document, *Owner().OwnerScene(), &ParentOf(*this));
        // One lineHeight for each line of text: no line break gives 30 at the default, a value
        // dumped over 5 lines gives 150.
        const float height = lineHeight * static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
        if (auto* line = object.GetComponent<Platform::RectTransform>()) {
            // Stretched across the parent and hung from its top edge; with the pivot at the row's
            // own top, -y is where the row starts.
            line->anchorMin = {0.0f, 1.0f};
            line->anchorMax = {1.0f, 1.0f};
            line->pivot = {0.5f, 1.0f};
            line->anchoredPosition = {0.0f, -y};
            line->sizeDelta = {line->sizeDelta.x, height};
        }
        if (auto* label = object.GetComponent<Platform::Text>()) label->text = text;
        y += height;
    }
    // Added to the height the tool already has; the page restacks its items from these heights.
    if (rect) rect->sizeDelta.y += y;
}

// ---- Level buttons ------------------------------------------------------------------------------

void LevelDebug::Start() {
    using namespace Orvane::Levels;
    if (completeButton) clicks.push_back(completeButton->onClick.Subscribe([this] { bus->FireWithInterfaces(LevelCompleting{}); }));
    if (restartButton) clicks.push_back(restartButton->onClick.Subscribe([this] { bus->FireWithInterfaces(LevelRestarting{}); }));
    if (failButton) clicks.push_back(failButton->onClick.Subscribe([this] { bus->FireWithInterfaces(LevelFailing{}); }));
}

// ---- Wallet editor ------------------------------------------------------------------------------

void WalletDebug::Start() {
    auto currencies = money->Registered();
    if (currencies.empty()) {
        Owner().Destroy();
        return;
    }
    auto document = templates->Load(lineTemplate);
    auto* rect = Owner().GetComponent<Platform::RectTransform>();
    float y = 0.0f;
    for (auto* currency : currencies) {
        // On the heap, because the handlers below keep the Line's address and lines may move its
        // elements as it grows.
        auto line = std::make_unique<Line>();
        line->currency = currency;
        line->amount = std::max(0, store->GetInt(KeyPrefix + currency->Name(), DefaultAmount));
        auto& object = templates->Instantiate(document, *Owner().OwnerScene(), &Owner());
        if (auto* lineRect = object.GetComponent<Platform::RectTransform>()) {
            lineRect->anchorMin = {0.0f, 1.0f};
            lineRect->anchorMax = {1.0f, 1.0f};
            lineRect->pivot = {0.5f, 1.0f};
            lineRect->anchoredPosition = {0.0f, -y};
        }
        y += lineHeight;
        auto find = [&object](const char* name) -> Platform::Button* {
            auto* child = object.FindChild(name);
            return child ? child->GetComponent<Platform::Button>() : nullptr;
        };
        if (auto* child = object.FindChild("Indicator")) line->indicator = child->GetComponent<Platform::Text>();
        auto* raw = line.get();
        const auto key = KeyPrefix + currency->Name();
        auto step = [this, raw, key](int by) {
            // From 5000, Less gives 4000; from 600 it gives 0 rather than -400.
            raw->amount = std::max(0, raw->amount + by);
            store->SetInt(key, raw->amount);
            Show(*raw);
        };
        if (auto* b = find("Less")) clicks.push_back(b->onClick.Subscribe([step] { step(-1000); }));
        if (auto* b = find("More")) clicks.push_back(b->onClick.Subscribe([step] { step(1000); }));
        if (auto* b = find("Add"))
            clicks.push_back(b->onClick.Subscribe([this, raw, key] {
                wallet->Add(Currencies::Money(Currencies::Amount(raw->amount), *raw->currency), key);
            }));
        if (auto* b = find("Retrieve"))
            clicks.push_back(b->onClick.Subscribe([this, raw, key] {
                wallet->TrySpend(Currencies::Money(Currencies::Amount(raw->amount), *raw->currency), key);
            }));
        Show(*raw);
        lines.push_back(std::move(line));
    }
    // Replaces the height instead of adding to it: 3 rows of 70 make the tool 210 high.
    if (rect) rect->sizeDelta.y = y;
    // Balances are refreshed from this signal rather than by the Add and Retrieve handlers, for
    // the row whose currency has the same address.
    transactions = bus->Subscribe<Wallet::TransactionCompleted>([this](const Wallet::TransactionCompleted& done) {
        for (auto& line : lines)
            if (line->currency == done.Type) Show(*line);
    });
}

void WalletDebug::Show(Line& line) {
    if (line.indicator)
        line.indicator->text = fmt::format("{0} : {1}  (±{2})", line.currency->Name(),
                                           wallet->GetAmountOf(*line.currency).ToString(), line.amount);
}

void WalletDebug::OnDestroy() {
    // The click and signal handlers use this and its lines, so both kinds are cut off before those
    // members go.
    clicks.clear();
    transactions.Disconnect();
}

// ---- Save reset ---------------------------------------------------------------------------------

void ResetSavesDebugComponent::Start() {
    // A button left unset is skipped; the three flags are copied into the handler because the
    // parameters here are gone when the click comes.
    auto on = [this](Platform::Button* button, bool prefs, bool save, bool quit) {
        if (button) clicks.push_back(button->onClick.Subscribe([=, this] { Reset(prefs, save, quit); }));
    };
    on(resetAllButton, true, true, false);
    on(resetAllAndQuitButton, true, true, true);
    on(resetPrefsButton, true, false, false);
    on(resetSaveButton, false, true, false);
    on(quitButton, false, false, true);
}

void ResetSavesDebugComponent::Reset(bool prefs, bool save, bool quit) {
    if (prefs) store->DeleteAll();
    if (save) {
        // The backup goes too: a reset that left it would hand the old progress back.
        for (auto name : {std::string(SaveFileName), std::string(SaveFileName) + ".bak"}) {
            std::error_code error;
            // This overload reports a failure through error instead of throwing; a missing file
            // isn't an error and logs nothing.
            std::filesystem::remove(folder->path / name, error);
            if (error) Log::Error("Could not delete " + name + ": " + error.message());
        }
    }
    if (quit) application->Quit();
}

// ---- Haptics tester -----------------------------------------------------------------------------

void HapticsDebug::Start() {
    Show();
    if (nextButton) clicks.push_back(nextButton->onClick.Subscribe([this] { SelectNext(); }));
    if (playButton) clicks.push_back(playButton->onClick.Subscribe([this] { Play(); }));
}

void HapticsDebug::SelectNext() {
    // None has to be the highest value: its value plus one is the count, so if None were 8, (8 +
    // 1) % 9 would give 0.
    selected = static_cast<Sounds::HapticType>((static_cast<int>(selected) + 1) % (static_cast<int>(Sounds::HapticType::None) + 1));
    Show();
}

void HapticsDebug::Show() {
    if (selectedLabel) selectedLabel->text = "Preset: <b>" + nlohmann::json(selected).get<std::string>() + "</b>";
}

void HapticsDebug::Play() {
    Log::Info(fmt::format("<color=green>Debug:</color> Invoking HapticType: {0}", nlohmann::json(selected).get<std::string>()));
    sounds->Haptic(selected);
}

// ---- Quality selector --------------------------------------------------------------------------

void QualityDebug::Start() {
    selected = quality->CurrentIndex();
    Show();
    if (nextButton) clicks.push_back(nextButton->onClick.Subscribe([this] { SelectNext(); }));
    if (applyButton) clicks.push_back(applyButton->onClick.Subscribe([this] { Apply(); }));
}

void QualityDebug::SelectNext() {
    // Keeps the index inside QualityLevels, which Show and Apply read without a check: with 3
    // levels, 2 goes to (2 + 1) % 3 = 0.
    selected = (selected + 1) % int(Platform::QualityLevels.size());
    Show();
}

void QualityDebug::Show() {
    if (selectedLabel) selectedLabel->text = fmt::format("Quality: <b>{0}</b>", Platform::QualityLevels[size_t(selected)].name);
}

void QualityDebug::Apply() {
    int from = quality->CurrentIndex();
    Log::Info(fmt::format("<color=green>Changing quality settings: </color>from: \"{0}\"({1}) to: \"{2}\"({3})",
                          Platform::QualityLevels[size_t(from)].name, from, Platform::QualityLevels[size_t(selected)].name, selected));
    quality->Choose(selected);
}

// ---- Build version ------------------------------------------------------------------------------

void BuildVersionDebug::Start() {
    if (label) label->text = application->version;
}

// ---- Overlays -----------------------------------------------------------------------------------

void FpsPanel::InjectFrom(Platform::DiContainer& container) {
    controller = container.TryResolve<FpsPanelVisibilityController>();
    time = container.TryResolve<Platform::FrameTime>();
    auto* environment = container.TryResolve<AppEnvironment>();
    // Awake reads this flag, so injection must have run before the object wakes; no environment
    // counts as not development.
    isDevelopment = environment && environment->build == BuildType::Debug;
}

void FpsPanel::Awake() {
    if (!isDevelopment || !controller) Owner().Destroy();
}

void FpsPanel::Start() {
    if (controller) controller->SetInstance(this);
}

void FpsPanel::ApplyValue(bool on) {
    if (target) target->SetActive(on);
}

void FpsPanel::Update() {
    // While target is hidden no frames or time are counted, so the rate isn't thinned by the
    // hidden spell.
    if (!time || !label || (target && !target->ActiveInHierarchy())) return;
    // Unscaled time, so the rate stays true when the time scale is changed.
    elapsed += time->unscaledDeltaTime;
    ++frames;
    if (elapsed < 0.5f) return;
    // Divided by the time really passed, which is at least 0.5 here: 31 frames in 0.52 seconds
    // show as 60.
    label->text = fmt::format("FPS: {0:.0f}", static_cast<float>(frames) / elapsed);
    elapsed = 0.0f;
    frames = 0;
}

void FpsPanel::OnDestroy() {
    // The controller was given this in Start and must not keep it past the component's end.
    if (controller) controller->Forget(this);
}

void DeviceInfoPanel::InjectFrom(Platform::DiContainer& container) {
    controller = container.TryResolve<DeviceInfoPanelVisibilityController>();
    application = container.TryResolve<Platform::Application>();
    environment = container.TryResolve<AppEnvironment>();
    isDevelopment = environment && environment->build == BuildType::Debug;
}

void DeviceInfoPanel::Awake() {
    // Stays only in a Debug build with a controller to switch it.
    if (!isDevelopment || !controller) Owner().Destroy();
}

void DeviceInfoPanel::Start() {
    if (label && application && environment) {
        // Whatever is neither Android nor iOS is shown as Editor.
        auto platform = environment->platform == PlatformType::Android ? "Android"
                        : environment->platform == PlatformType::IOS   ? "iOS"
                                                                       : "Editor";
        label->text = fmt::format("{0} v{1}\nAPI {2}  {3}", platform, application->version, application->androidApiLevel,
                                  application->systemLanguage);
    }
    if (controller) controller->SetInstance(this);
}

void DeviceInfoPanel::ApplyValue(bool on) {
    if (target) target->SetActive(on);
}

void DeviceInfoPanel::OnDestroy() {
    if (controller) controller->Forget(this);
}

}  // namespace Corvid::DebugPanel
