// The wallet's views: a balance that counts to each new value, and a price coloured by whether the
// wallet can pay it.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/canvas.h"
#include "platform/log.h"
#include "wallet_app.h"

namespace {

using namespace WalletTests;
using Views::CurrencyIndicator;
using Views::PriceIndicator;

constexpr int CountFrames = 12;  // 0.2 s of 1/60 s frames

// An object whose components are injected before they wake, as the template builder's would be.
struct Indicator {
    // The name and the counter are set and the view injected while the object is inactive, because
    // activating it wakes the view, which then needs them.
    Indicator(WalletApp& w, const std::string& currencyName) {
        auto& object = w.app.Engine().Scenes().Persistent().CreateObject("Balance");
        object.SetActive(false);
        text = &object.AddComponent<Platform::Text>();
        view = &object.AddComponent<CurrencyIndicator>();
        view->currencyName = currencyName;
        view->counter = text;
        w.app.Container().Inject(*view);
        object.SetActive(true);
    }
    // Both pointers are borrowed from an object in the app's persistent scene, so an Indicator
    // must not be used after its WalletApp is gone.
    Platform::Text* text;
    CurrencyIndicator* view;
};

TEST(CurrencyIndicator, ShowsTheBalanceAndCountsFromTheLastBalanceToEachNewOne) {
    WalletApp w(CurrencyList().Add<Coins>().Add<Gems>(), Defaults(WalletSaveBehaviour::DoNotSave, {{"Coins", 1500}}));
    Indicator balance(w, "Coins");
    w.app.Step();
    EXPECT_EQ(balance.text->text, "1.50k");

    w.Wallet().Add(w.Of<Coins>(998500), "Prize");  // 1.00M
    // The view's value jumps to the new balance at once; the text is what lags behind and counts.
    EXPECT_EQ(balance.view->value, Amount(1000000));
    w.app.Step(6);  // half the count (a tween made between frames runs from the next one): OutCubic is 87.5% of the way
    // OutCubic at one half is 1 - 0.5^3 = 0.875, so the text stands for 1500 + 873687.5 =
    // 875187.5.
    double shown = 1500 + 0.875 * 998500;
    EXPECT_EQ(balance.text->text, Amount(shown).ToString()) << "each step writes the compact form";
    EXPECT_NE(balance.text->text, "1.00M");

    w.Wallet().Add(w.Of<Gems>(5), "Another currency");
    w.app.Step();
    EXPECT_NE(balance.text->text, "1.00M") << "a transaction of another currency leaves the count alone";

    ASSERT_TRUE(w.Wallet().TrySpend(w.Of<Coins>(500000), "Castle"));
    w.app.Step(2);
    EXPECT_EQ(balance.view->value, Amount(500000));
    // 1 - (10/12)^3 is about 0.421, so the text has come down from 1000000 to about 789350. The
    // stopped count had reached about 928000 at its seventh frame, and starting from there would
    // give a different text.
    const double progress = 1.0 - std::pow(1.0 - 2.0 / 12.0, 3.0);  // OutCubic two frames in
    EXPECT_EQ(balance.text->text, Amount(1000000 - progress * 500000).ToString())
        << "a new count starts from the last announced balance, not from where the stopped count was";
    // Two of the twelve frames have already run, so this goes past the end and shows that the text
    // settles on the exact balance.
    w.app.Step(CountFrames);
    EXPECT_EQ(balance.text->text, "500.00k");
}

TEST(CurrencyIndicator, WaitsForTheBalancesToLoad) {
    WalletApp w(CurrencyList().Add<Coins>(), Defaults(WalletSaveBehaviour::DoNotSave, {{"Coins", 42}}), "", false);
    Indicator balance(w, "Coins");
    // Written after the object woke, so a later change of the text can come from the view alone.
    balance.text->text = "authored";
    w.app.Step();
    EXPECT_EQ(balance.text->text, "authored") << "nothing to show before the save is applied";
    w.Start();
    EXPECT_EQ(balance.text->text, "42");
}

TEST(CurrencyIndicator, AViewGoneBeforeTheBalancesLoadBeginsNothing) {
    WalletApp w(CurrencyList().Add<Coins>(), Defaults(WalletSaveBehaviour::DoNotSave, {{"Coins", 42}}), "", false);
    Indicator balance(w, "Coins");
    w.app.Step();
    balance.view->Owner().Destroy();
    w.app.Step();
    // Taken after the destroyed view has had a frame to go away. The fixture's own subscription is
    // in both counts, so equality means that loading the balances added no listener.
    const auto listeners = w.app.Bus().SubscriberCount<TransactionCompleted>();
    w.Start();
    EXPECT_EQ(w.app.Bus().SubscriberCount<TransactionCompleted>(), listeners) << "no view began listening for transactions";
}

TEST(CurrencyIndicator, AnAuthoredNameOfNoCurrencyIsLoggedAndTheViewLeftAlone) {
    WalletApp w;
    // Capturing starts before the Indicator is built, so an error logged while the view wakes is
    // caught too.
    Platform::LogCapture log;
    Indicator balance(w, "Doubloons");
    balance.text->text = "authored";
    w.app.Step();
    // A real transaction followed by a full count's worth of frames shows that the view does not
    // react to the wallet either.
    w.Wallet().Add(w.Of<Coins>(5), "Gift");
    w.app.Step(CountFrames);
    EXPECT_EQ(balance.text->text, "authored");
    EXPECT_TRUE(log.Contains("CurrencyIndicator on Balance: No such currency found.")) << testing::PrintToString(log.Texts(Platform::LogLevel::Error));
}

// Gives the object a price. The test hands the view its text but no price, so the view has to find
// this component through IHasPrice on its own object.
class Priced final : public Platform::Component, public Corvid::Currencies::IHasPrice {
public:
    explicit Priced(Money price) : price(price) {}
    Money Price() const override { return price; }

private:
    Money price;
};

TEST(PriceIndicator, ColoursThePriceByWhetherTheWalletCanPayEveryFrame) {
    WalletApp w;
    auto& object = w.app.Engine().Scenes().Persistent().CreateObject("Hat");
    object.SetActive(false);
    auto& text = object.AddComponent<Platform::Text>();
    // Priced needs a constructor argument, so it is built first and handed over, unlike the
    // components around it.
    object.AddComponent(std::make_unique<Priced>(w.Of<Coins>(1500)));
    auto& view = object.AddComponent<PriceIndicator>();
    view.text = &text;
    w.app.Container().Inject(view);
    object.SetActive(true);

    // The wallet starts with no coins, so a price of 1500 is out of reach.
    w.app.Step(2);
    EXPECT_EQ(text.text, "1.50k$");
    EXPECT_EQ(text.color, PriceIndicator::TooDear);
    w.Wallet().Add(w.Of<Coins>(1500), "Gift");
    w.app.Step();
    EXPECT_EQ(text.color, PriceIndicator::Affordable) << "exactly the price is enough";
    // Leaves 1499 against a price of 1500: one coin short is enough to turn the colour back.
    ASSERT_TRUE(w.Wallet().TrySpend(w.Of<Coins>(1), "Sweet"));
    w.app.Step();
    EXPECT_EQ(text.color, PriceIndicator::TooDear);
}

TEST(WalletIcons, TheShippedSetIsInTheIconRegistryAndAnIconIsFoundByTheCurrencyName) {
    WalletApp w;
    EXPECT_NE(w.app.Container().Resolve<Orvane::Ui::Icons>().Get<Views::WalletIcons>(), nullptr);

    Views::WalletIcons icons;
    // "Coins" comes second and appears twice, so the lookup must go by name rather than position,
    // and the first match wins. "Rubies" has no entry, and the lookup throws instead of returning
    // an empty path.
    icons.icons = {{"Gems", "Ui/Icons/Gem"}, {"Coins", "Ui/Icons/Coin"}, {"Coins", "Ui/Icons/Other"}};
    EXPECT_EQ(icons.IconByType(Coins::Instance()), "Ui/Icons/Coin");
    EXPECT_THROW(icons.IconByType(Rubies::Instance()), std::out_of_range);
}

}  // namespace
