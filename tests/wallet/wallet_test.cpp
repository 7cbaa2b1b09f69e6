// The wallet: transactions and their signals, the save rule, the balances across launches, and
// currency names that no registered currency has.

#include <gtest/gtest.h>

#include "platform/log.h"
#include "wallet_app.h"

namespace {

using namespace WalletTests;

TEST(Wallet, ReceivingAndSpendingAnnounceTheNewBalanceTheTotalSpentAndTheTransaction) {
    // The default arguments register Coins and Gems with no starting amounts, so both balances
    // begin at zero.
    WalletApp w;
    w.Wallet().Add(w.Of<Coins>(100), "Level reward");
    ASSERT_TRUE(w.Wallet().TrySpend(w.Of<Coins>(30), "Hat"));
    ASSERT_EQ(w.seen.size(), 2u);
    // A currency is identified by the address of its single instance, hence the comparison of
    // pointers.
    EXPECT_EQ(w.seen[0].Type, &Coins::Instance());
    EXPECT_EQ(w.seen[0].Value, Amount(100));
    // TotalSpent grows only with spends, so it is still 0 after receiving 100 and becomes 30 after
    // the hat, while Value goes from 100 to 70.
    EXPECT_EQ(w.seen[0].TotalSpent, Amount(0));
    EXPECT_EQ(w.seen[0].Transaction.Info, "Level reward");
    EXPECT_EQ(w.seen[0].Transaction.Type, TransactionType::Received);
    EXPECT_EQ(w.seen[0].Transaction.Amount, Amount(100));
    EXPECT_EQ(w.seen[1].Value, Amount(70));
    EXPECT_EQ(w.seen[1].TotalSpent, Amount(30));
    EXPECT_EQ(w.seen[1].Transaction.Info, "Hat");
    EXPECT_EQ(w.seen[1].Transaction.Type, TransactionType::Spend);
    EXPECT_EQ(w.seen[1].Transaction.Amount, Amount(-30)) << "a spend is announced as a negative amount";
    EXPECT_EQ(w.Wallet().GetAmountOf(Coins::Instance()), Amount(70));
    EXPECT_EQ(w.Wallet().GetAmountOf(Gems::Instance()), Amount(0)) << "another currency's balance is its own";
}

// The limit is inclusive: 50 out of 50 can be spent, 50.5 cannot. A refusal is an ordinary false,
// with no exception, no signal and no partial spend.
TEST(Wallet, SpendingExactlyTheBalanceLeavesNothingButASpendBeyondItChangesNothing) {
    WalletApp w;
    w.Wallet().Add(w.Of<Coins>(50), "Gift");
    EXPECT_TRUE(w.Wallet().CanSpend(w.Of<Coins>(50)));
    EXPECT_FALSE(w.Wallet().CanSpend(w.Of<Coins>(50.5)));
    EXPECT_FALSE(w.Wallet().TrySpend(w.Of<Coins>(50.5), "Too dear"));
    // Gems is registered but has never been received, so its balance counts as 0 and the spend is
    // refused like any other.
    EXPECT_FALSE(w.Wallet().TrySpend(w.Of<Gems>(1), "No gems yet"));
    EXPECT_EQ(w.Wallet().GetAmountOf(Coins::Instance()), Amount(50));
    EXPECT_EQ(w.seen.size(), 1u) << "a refused spend is not announced";

    EXPECT_TRUE(w.Wallet().TrySpend(w.Of<Coins>(50), "All of it"));
    EXPECT_EQ(w.Wallet().GetAmountOf(Coins::Instance()), Amount(0));
    EXPECT_EQ(w.seen.back().TotalSpent, Amount(50));
    EXPECT_FALSE(w.Wallet().TrySpend(w.Of<Coins>(1), "Nothing left"));
}

TEST(Wallet, AnOverflowThrowsAndLeavesTheBalanceAsItWas) {
    WalletApp w;
    const double huge = std::numeric_limits<double>::max();
    w.Wallet().Add(w.Of<Coins>(huge), "Jackpot");
    // Twice the largest double is infinite, so the addition throws before the balance is stored or
    // the signal fired. That is why the old amount stands and only the first gift was announced.
    EXPECT_THROW(w.Wallet().Add(w.Of<Coins>(huge), "Another"), std::overflow_error);
    EXPECT_EQ(w.Wallet().GetAmountOf(Coins::Instance()), Amount(huge));
    EXPECT_EQ(w.seen.size(), 1u);
}

// Creating money has two separate checks: an unregistered currency gives CurrencyNotFound, and a
// registered class with the wrong object gives invalid_argument.
TEST(Wallet, MoneyIsMadeOnlyOfTheRegisteredInstanceOfARegisteredCurrency) {
    WalletApp w;
    EXPECT_EQ(&w.Factory().TypeOf("Gems"), &Gems::Instance());
    try {
        w.Factory().TypeOf("Rubies");
        // Reached only if the call above did not throw; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "an unregistered name is not a currency";
    } catch (const Corvid::Currencies::CurrencyNotFound& e) {
        EXPECT_STREQ(e.what(), "No such currency found. Try these: \"Coins\", \"Gems\", or add new currency using Register method.");
    }
    // Rubies::Instance() is the proper single object of its class, so it is refused purely for not
    // being registered.
    EXPECT_THROW(w.Factory().Create(Rubies::Instance(), 1), Corvid::Currencies::CurrencyNotFound);
    // Has the same class and name as the registered currency but another address, so only a check
    // of identity can tell it apart.
    Coins impostor;
    try {
        w.Factory().Create(impostor, 1);
        ADD_FAILURE() << "a second object of a currency class is not the currency";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "You should only use the reference to ICurrencyType provided by SingleInstance property.");
    }
}

TEST(Wallet, AnAccountTakesOnlyItsOwnCurrency) {
    // The account is tested on a bare bus, without a container, so the signal it announces with is
    // declared by hand. It starts with a balance of 10.
    Platform::SignalBus bus;
    bus.DeclareSignal<TransactionCompleted>();
    Account coins(bus, Coins::Instance(), 10);
    try {
        coins.Add(Money(5, Gems::Instance()), "Mix-up");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Can not operate with currency of type Gems. Account currency type: Coins");
    }
    // Five is within the balance of 10, so only the currency can be the reason for refusing. Both
    // failed calls must leave the balance and the spent total untouched.
    EXPECT_THROW(coins.Spend(Money(5, Gems::Instance()), "Mix-up"), std::invalid_argument);
    EXPECT_EQ(coins.Amount(), Amount(10));
    EXPECT_EQ(coins.Spent(), Amount(0));
}

// Which transactions ask for a save: the file changes only after a requested one.
TEST(Wallet, TheSaveBehaviourDecidesWhichTransactionsAskForASave) {
    struct Case {
        WalletSaveBehaviour behaviour;
        bool savesAfterReceiving;
        bool savesAfterSpending;
    };
    const Case cases[] = {
        {WalletSaveBehaviour::AlwaysSave, true, true},
        {WalletSaveBehaviour::SaveOnlyAfterSpent, false, true},
        {WalletSaveBehaviour::DoNotSave, false, false},
    };
    // Each rule gets its own launch, and every step ends a frame before reading the file, because
    // a requested save is written only then.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        WalletApp w(CurrencyList().Add<Coins>(), Defaults(c.behaviour));
        // Forces a first file holding the empty wallet. Later differences then come from a
        // transaction and not from the file being created.
        auto before = w.SaveNow();
        w.Wallet().Add(w.Of<Coins>(10), "Gift");
        w.Frame();
        auto afterReceiving = w.SavedBytes();
        // A saved gift changes the bytes, since the Coins balance goes from 0 to 10. Under
        // SaveOnlyAfterSpent the file stays at the baseline until the spend below.
        EXPECT_EQ(afterReceiving != before, c.savesAfterReceiving);
        ASSERT_TRUE(w.Wallet().TrySpend(w.Of<Coins>(4), "Hat"));
        w.Frame();
        // Compared with the state after receiving, not with the baseline, so that a save made for
        // the gift is not taken for one made by the spend.
        EXPECT_EQ(w.SavedBytes() != afterReceiving, c.savesAfterSpending);
        // The balance is 6 here, so a spend of 100 is refused under each of the rules.
        EXPECT_FALSE(w.Wallet().TrySpend(w.Of<Coins>(100), "Too dear"));
        // Read before the frame ends, so a save wrongly requested by the refusal would show up as
        // a change after the next Frame.
        auto afterRefusal = w.SavedBytes();
        w.Frame();
        EXPECT_EQ(w.SavedBytes(), afterRefusal) << "a refused spend asks for no save";
    }
}

TEST(Wallet, AFirstLaunchStartsFromTheDefaultsAndTheBalancesComeBackAfterARestart) {
    auto defaults = Defaults(WalletSaveBehaviour::AlwaysSave, {{"Coins", 50}, {"Gems", 3}});
    // Carries the save's bytes from one launch to the next, since the first app is destroyed at
    // the end of the block.
    std::string file;
    {
        WalletApp first(CurrencyList().Add<Coins>().Add<Gems>(), defaults);
        EXPECT_EQ(first.Wallet().GetAmountOf(Coins::Instance()), Amount(50));
        EXPECT_EQ(first.Wallet().GetAmountOf(Gems::Instance()), Amount(3));
        ASSERT_TRUE(first.Wallet().TrySpend(first.Of<Coins>(20), "Hat"));
        first.Wallet().Add(first.Of<Gems>(0.5), "Half a gem");
        // Both transactions asked for a save; this frame writes them out so the bytes can be read.
        first.Frame();
        file = first.SavedBytes();
        ASSERT_FALSE(file.empty());
    }
    // These defaults differ from the saved state on purpose: 999 coins and no gems. Balances of 50
    // - 20 = 30 and 3 + 0.5 = 3.5 can then come only from the file.
    WalletApp second(CurrencyList().Add<Coins>().Add<Gems>(), Defaults(WalletSaveBehaviour::AlwaysSave, {{"Coins", 999}}), file);
    EXPECT_EQ(second.Wallet().GetAmountOf(Coins::Instance()), Amount(30)) << "the save, not the defaults";
    EXPECT_EQ(second.Wallet().GetAmountOf(Gems::Instance()), Amount(3.5));
    ASSERT_TRUE(second.Wallet().TrySpend(second.Of<Coins>(5), "Scarf"));
    // 20 spent in the first launch plus 5 in this one.
    EXPECT_EQ(second.seen.back().TotalSpent, Amount(25)) << "the total spent came back too";
}

TEST(Wallet, AnUnknownCurrencyInTheDefaultsIsSkippedWithAnError) {
    // Must exist before the app is built, because the constructor runs the start-up steps in which
    // the defaults are read.
    Platform::LogCapture log;
    WalletApp w(CurrencyList().Add<Coins>(), Defaults(WalletSaveBehaviour::AlwaysSave, {{"Coins", 50}, {"Cnis", 7}}));
    EXPECT_EQ(w.Wallet().GetAmountOf(Coins::Instance()), Amount(50)) << "the known currency still starts with its amount";
    auto errors = log.Texts(Platform::LogLevel::Error);
    // Stops the test on a wrong count, so that errors[0] below is never read from an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Cnis\" in \"wallet_defaults\" is skipped"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("No such currency found. Try these: \"Coins\""), std::string::npos) << errors[0];
    EXPECT_FALSE(log.Contains("Could not insert into")) << "the wallet itself loaded";
}

// A save from a build that knew more currencies: the known accounts load, the unknown one is kept
// in the file, and a build that knows the currency again finds the balance.
TEST(Wallet, AnUnknownCurrencyInTheSaveIsSkippedWithAnErrorAndKeptForABuildThatKnowsIt) {
    std::string file;
    {
        // Rubies is registered between the other two so that the launch without it also has to
        // load an account that follows an unknown one.
        WalletApp rich(CurrencyList().Add<Coins>().Add<Rubies>().Add<Gems>());
        rich.Wallet().Add(rich.Of<Coins>(40), "Gift");
        rich.Wallet().Add(rich.Of<Rubies>(12), "Gift");
        // Leaves a balance of 10 with 2 spent, two figures that the last launch checks separately.
        ASSERT_TRUE(rich.Wallet().TrySpend(rich.Of<Rubies>(2), "Crown"));
        rich.Wallet().Add(rich.Of<Gems>(5), "Gift");
        rich.Frame();
        file = rich.SavedBytes();
    }
    {
        Platform::LogCapture log;
        WalletApp plain(CurrencyList().Add<Coins>().Add<Gems>(), Defaults(WalletSaveBehaviour::AlwaysSave), file);
        EXPECT_EQ(plain.Wallet().GetAmountOf(Coins::Instance()), Amount(40));
        EXPECT_EQ(plain.Wallet().GetAmountOf(Gems::Instance()), Amount(5)) << "accounts after the unknown one load too";
        auto errors = log.Texts(Platform::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("saved account \"Rubies\" is skipped"), std::string::npos) << errors[0];
        EXPECT_FALSE(log.Contains("Could not insert into"));
        plain.Wallet().Add(plain.Of<Coins>(1), "Play goes on");  // a save of the changed wallet
        plain.Frame();
        // Takes the rewritten file, not the one this launch was given. Rubies can reach the third
        // launch only if this build wrote the skipped account back out.
        file = plain.SavedBytes();
    }
    WalletApp again(CurrencyList().Add<Coins>().Add<Rubies>().Add<Gems>(), Defaults(WalletSaveBehaviour::AlwaysSave), file);
    EXPECT_EQ(again.Wallet().GetAmountOf(Coins::Instance()), Amount(41));
    // 12 received less 2 spent, after passing through a launch that could not use the account.
    EXPECT_EQ(again.Wallet().GetAmountOf(Rubies::Instance()), Amount(10));
    ASSERT_TRUE(again.Wallet().TrySpend(again.Of<Rubies>(10), "Sceptre"));
    // 2 spent in the first launch plus 10 here.
    EXPECT_EQ(again.seen.back().TotalSpent, Amount(12)) << "the kept account came back whole";
}

TEST(Backpack, CollectsApartFromTheWalletAndARefreshPoursItInOrDropsIt) {
    WalletApp w;
    std::vector<std::pair<std::string, double>> updates;
    auto watch = w.Backpack().OnUpdate().Subscribe([&](Money m) { updates.emplace_back(m.Type().Name(), m.Amount().Value()); });
    // Gems goes in first although Coins was registered first, so the content's order below shows
    // collection order and not registration order.
    w.Backpack().Add(w.Of<Gems>(2));
    w.Backpack().Add(w.Of<Coins>(10));
    w.Backpack().Add(w.Of<Coins>(5));
    EXPECT_TRUE(w.Backpack().HasAmountOf(w.Of<Coins>(15)));
    // The backpack follows the wallet's rule for spending: 16 out of 15 is refused and changes
    // nothing, then 3 is taken and leaves 12.
    EXPECT_FALSE(w.Backpack().TrySpend(w.Of<Coins>(16)));
    EXPECT_TRUE(w.Backpack().TrySpend(w.Of<Coins>(3)));
    EXPECT_EQ(w.Backpack().GetAmountOf(Coins::Instance()), Amount(12));
    EXPECT_EQ(w.Wallet().GetAmountOf(Coins::Instance()), Amount(0)) << "the wallet sees nothing yet";

    // Drops the updates from collecting and spending, leaving only those the refresh sends.
    updates.clear();
    // Returns what the backpack held before it was emptied; true also adds each entry to the
    // wallet.
    auto content = w.Backpack().Refresh(true);
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(&content[0].Type(), &Gems::Instance()) << "in the order the currencies were first collected";
    EXPECT_EQ(content[1].Amount(), Amount(12));
    EXPECT_EQ(w.Wallet().GetAmountOf(Coins::Instance()), Amount(12));
    EXPECT_EQ(w.Wallet().GetAmountOf(Gems::Instance()), Amount(2));
    // Counts the transactions of the whole test, so it also shows that collecting and spending in
    // the backpack announced none.
    ASSERT_EQ(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0].Transaction.Info, "Backpack");
    EXPECT_EQ(w.seen[1].Transaction.Info, "Backpack");
    // Emptying reports each currency at zero, so a listener that displays amounts can clear them.
    EXPECT_EQ(updates, (std::vector<std::pair<std::string, double>>{{"Gems", 0}, {"Coins", 0}}));
    EXPECT_TRUE(w.Backpack().GetContent().empty());

    w.Backpack().Add(w.Of<Coins>(7));
    // Only Coins is returned: Gems was emptied by the earlier refresh and does not linger as an
    // entry of zero.
    EXPECT_EQ(w.Backpack().Refresh(false).size(), 1u);
    EXPECT_EQ(w.Wallet().GetAmountOf(Coins::Instance()), Amount(12)) << "a refresh without applying drops the content";
    EXPECT_EQ(w.Backpack().GetAmountOf(Coins::Instance()), Amount(0));
}

}  // namespace
