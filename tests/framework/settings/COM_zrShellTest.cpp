/*
 * Tests the script runner TzrCOMProvider against a scriptable object registered under a test
 * ProgID, and also the case-insensitive TzrHash. In SetUp the fixture registers a factory that
 * builds a ScriptTarget named "root" and keeps a pointer to it in last. run(script) then builds a
 * provider for that ProgID, sets the variable Dept, executes it and copies the target's recorded
 * calls and arguments into the fixture. The ScriptRules table compares those copies with what each
 * script should have reached. The remaining tests check "->" chaining, the exception types and
 * messages raised on failure, and how date arguments are converted.
 */
#include "framework/settings/COM_zrShell.h"

#include "framework/settings/zrShellWeb_Exceptions.h"
#include "platform/os/ComObjectRegistry.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// What a script reaches: it records every call it gets with the arguments as they came.
class ScriptTarget : public QObject {
    Q_OBJECT
public:
    explicit ScriptTarget(QObject* parent = nullptr) : QObject(parent) {}

    // Joins both arguments' texts with '|', so the result shows how the script text was split; the
    // quoted-comma case expects an empty first part and a second part ending in a quote.
    Q_INVOKABLE QString Echo(const QVariant& a, const QVariant& b) {
        calls << QStringLiteral("Echo");
        // Replaces rather than appends, so arguments holds only the values of the latest Echo or
        // Take call.
        arguments = {a, b};
        return a.toString() + QLatin1Char('|') + b.toString();
    }
    Q_INVOKABLE QVariant Take(const QVariant& a) {
        calls << QStringLiteral("Take");
        arguments = {a};
        return a;
    }
    // Takes a typed int, so script text must convert; Twice(abc) is expected to raise EzrComMethod
    // naming parameter #1.
    Q_INVOKABLE int Twice(int value) {
        calls << QStringLiteral("Twice");
        return 2 * value;
    }
    // Records itself before counting, so a first Count returns 1, the result most table cases
    // expect.
    Q_INVOKABLE int Count() {
        calls << QStringLiteral("Count");
        return int(calls.size());
    }
    // The child is parented to this object, so Qt deletes it along with the root; the arrow test
    // calls Name on it to see which object "->" reached.
    Q_INVOKABLE QObject* Child() {
        calls << QStringLiteral("Child");
        auto* child = new ScriptTarget(this);
        child->setObjectName(QStringLiteral("child"));
        return child;
    }
    Q_INVOKABLE QString Name() { return objectName(); }
    Q_INVOKABLE int Year(const QDateTime& at) { return at.date().year(); }
    // A standard exception thrown here is expected to reach the test as EzrComMethod.
    Q_INVOKABLE void Fail() { throw std::runtime_error("refused"); }

    // Method names in call order; Name, Year and Fail do not record themselves.
    QStringList calls;
    QVariantList arguments;
};

constexpr const char* TestProgID = "jov.ScriptTarget";

class ComProvider : public ::testing::Test {
protected:
    void SetUp() override {
        // Each object the factory creates becomes last, so after a run last points at that run's
        // root.
        ComObjectRegistry::Register(QString::fromLatin1(TestProgID), [this] {
            auto object = std::make_unique<ScriptTarget>();
            object->setObjectName(QStringLiteral("root"));
            last = object.get();
            return object;
        });
    }
    // Unregisters the ProgID so it does not stay registered for other tests.
    void TearDown() override { ComObjectRegistry::Unregister(QString::fromLatin1(TestProgID)); }

    // Execute fills the result through a reference; any exception it throws passes straight to the
    // test.
    QVariant run(TzrCOMProvider& provider) {
        QVariant result;
        provider.Execute(result);
        return result;
    }
    QVariant run(const QString& script) {
        TzrCOMProvider provider(QString::fromLatin1(TestProgID), script);
        // ":Dept" in a script resolves to this value; ":missing" has no variable, and the table
        // expects an empty string for it.
        provider.SetVariable(QStringLiteral("Dept"), QStringLiteral("Sales"));
        const QVariant result = run(provider);
        // If Execute throws, these lines are skipped and the copies keep the previous run's
        // values.
        calls = last->calls;
        arguments = last->arguments;
        return result;
    }

    ScriptTarget* last = nullptr;
    QStringList calls;
    QVariantList arguments;
};

} // namespace

// A case with an empty argument list skips the argument check, so the Count and Twice cases check
// only calls and result.
TEST_F(ComProvider, ScriptRules) {
    struct Case {
        const char* script;
        QStringList calls;
        QVariantList arguments;
        QVariant result;
    };
    // Read from the table: a statement runs only when ';' ends it, text after the last ';' is
    // ignored, "//" is a comment only after CR LF, and "Twice(4;" with no ")" passes no argument,
    // so Twice returns 0.
    const Case cases[] = {
        {"Count()", {}, {}, QVariant()},                // no ";": nothing runs
        {"Count();trailing Count()", {"Count"}, {}, 1}, // after the last ";"
        {"  //Count();", {}, {}, QVariant()},           // blanks: not a comment...
        {"\r\n//Count();Count();", {"Count"}, {}, 1},   // ...CR LF then "//" is
        {"Count;", {"Count"}, {}, 1},                   // no brackets
        {"  Twice ( 21 );", {"Twice"}, {}, 42},         // trimmed name
        {"count();", {"Count"}, {}, 1},                 // names ignore case
        {"Echo(\"a,b\");", {"Echo"}, {QString(), QString("b\"")}, "|b\""},
        {"Echo(\"x y\", :Dept);", {"Echo"}, {QString("x y"), QString("Sales")}, "x y|Sales"},
        {"Take(:missing);", {"Take"}, {QString()}, QString()},
        {"Take(12);", {"Take"}, {12}, 12},
        {"Take(1.5);", {"Take"}, {1.5}, 1.5},
        {"Take(abc);", {"Take"}, {QString("abc")}, QString("abc")},
        {"Take();", {"Take"}, {QVariant()}, QVariant()}, // a missing argument is empty
        {"NoSuchMethod(1);Count();", {"Count"}, {}, 1},
        {"Twice(4;", {"Twice"}, {}, 0}, // no ")": no arguments
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const QVariant result = run(QString::fromLatin1(c.script));
        EXPECT_EQ(calls, c.calls);
        if (!c.arguments.isEmpty()) {
            ASSERT_EQ(arguments.size(), c.arguments.size());
            for (int i = 0; i < arguments.size(); ++i) {
                // Comparing types first makes each case fix the conversion: 12 must arrive as an
                // int and 1.5 as a double, not as text.
                EXPECT_EQ(arguments[i].metaType(), c.arguments[i].metaType()) << i;
                EXPECT_EQ(arguments[i], c.arguments[i]) << i;
            }
        }
        EXPECT_EQ(result, c.result);
    }
}

// "->" sends the next call to the object the previous call returned; without it the call goes to
// the root. Count returns an int, so the chained Name raises EzrComResultNotComObject with code 0.
TEST_F(ComProvider, ArrowCallsTheObjectThePreviousCallReturned) {
    EXPECT_EQ(run("Child();->Name();"), QString("child"));
    EXPECT_EQ(run("Name();"), QString("root"));
    try {
        run("Count();->Name();");
        FAIL() << "a number is no object";
    } catch (const EzrComResultNotComObject& e) {
        EXPECT_EQ(e.message(), "Result of previous operation is not a COM object. Method [Name] "
                               "call ignored... (Invalid variant type conversion)");
        EXPECT_EQ(e.Code, 0);
    }
}

// An unknown ProgID raises EzrComInvocation. Surplus arguments, failed conversions and exceptions
// from the method raise EzrComMethod. Methods QObject itself declares are not reached, so only
// Count runs and the result is 1.
TEST_F(ComProvider, FailuresRaiseTheFamilysErrors) {
    try {
        TzrCOMProvider provider("no.SuchObject", "Count();");
        run(provider);
        FAIL() << "an unknown ProgID is made by nobody";
    } catch (const EzrComInvocation& e) {
        EXPECT_EQ(e.message(), "Invocation of COM object [no.SuchObject] failed.");
    }
    EXPECT_THROW(run("Take(1,5);"), EzrComMethod) << "more arguments than the method takes";
    try {
        run("Twice(abc);");
        FAIL() << "a text is no integer";
    } catch (const EzrComMethod& e) {
        EXPECT_EQ(e.message(),
                  "Method call unsuccessful. Type mismatch (jov.ScriptTarget).\rParameter #1");
    }
    EXPECT_THROW(run("Fail();"), EzrComMethod);
    EXPECT_EQ(run("deleteLater();destroyed();Count();"), 1) << "QObject's own are not reached";
}

// The date is built from the argument's text, in both ISO and quoted day/month/year form.
TEST_F(ComProvider, DateParametersReadTheArgumentsText) {
    EXPECT_EQ(run("Year(2026-12-16);"), 2026);
    EXPECT_EQ(run("Year(\"16/12/2025\");"), 2025);
}

// SetValue on a key already present in any case replaces the value and key spelling and moves the
// pair to the end: after A=1, b=2, a=3 the order is b=2, a=3. Assign works the same way over the
// other hash in order, giving a=3, B=9, c=4. Assign(nullptr) leaves the hash as it is, and AsText
// appends " key=value" for each item.
TEST(ZrHash, KeysIgnoreCaseAndASetKeyMovesToTheEnd) {
    TzrHash hash;
    hash.SetValue("A", 1);
    hash.SetValue("b", 2);
    hash.SetValue("a", 3);
    ASSERT_EQ(hash.Count(), 2);
    EXPECT_EQ(hash.GetItem(0)->GetKey(), "b");
    EXPECT_EQ(hash.GetItem(1)->GetKey(), "a");
    EXPECT_EQ(hash.GetValue("A"), 3);
    // A missing key reads as an empty string; out-of-range indexes and unknown keys give null.
    EXPECT_EQ(hash.GetValue("missing"), QString());
    EXPECT_EQ(hash.GetItem(2), nullptr);
    EXPECT_EQ(hash.GetItem(-1), nullptr);
    EXPECT_EQ(hash.FindItem("none"), nullptr);
    QString text = "X";
    hash.AsText(text);
    EXPECT_EQ(text, "X b=2 a=3");

    TzrHash other;
    other.SetValue("B", 9);
    other.SetValue("c", 4);
    hash.Assign(&other);
    hash.Assign(nullptr);
    text.clear();
    hash.AsText(text);
    EXPECT_EQ(text, " a=3 B=9 c=4");
}

#include "COM_zrShellTest.moc"
