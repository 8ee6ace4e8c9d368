/*
 * Runs the provider's script one statement at a time. Execute cuts the script at each ';', parse
 * splits a statement into a method name and argument texts, ArgumentValue turns each text into a
 * variant, and InvokeMethod finds a public method of that name through Qt's meta-object system and
 * calls it. The object comes from ComObjectRegistry by ProgID and is created afresh on every
 * Execute. A statement starting with '->' is called on the QObject that the statement before it
 * returned, and the result of the last statement run is what Execute hands back. Failures are
 * thrown as the EzrCom exceptions.
 */
#include "framework/settings/COM_zrShell.h"

#include "framework/settings/zrShellWeb_Exceptions.h"
#include "platform/os/ComObjectRegistry.h"

#include <QDateTime>
#include <QMetaMethod>

namespace {

// InvokeMethod fills a fixed array of this many QGenericArgument slots, so a method with more
// parameters is refused before the call.
constexpr int MaxArguments = 10; // what one QMetaMethod::invoke takes

// One call of the script: the method name, with any leading '->' still on it, and the argument
// texts, trimmed but not yet converted.
struct Statement {
    QString method;
    QStringList arguments;
};

// "Add(1, \"a b\");" gives method "Add" and the arguments "1" and "\"a b\"". The split is at every
// comma, even inside quotes, so "\"a,b\"" becomes two pieces.
Statement parse(const QString& text) {
    Statement statement;
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0) {
        // With no '(' only the last character, the ';' that Execute leaves on, is cut. "Open;"
        // gives "Open", but "Open ;" keeps its space, because nothing is trimmed here.
        statement.method = text.chopped(1);
        return statement;
    }
    statement.method = text.left(open).trimmed();
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    // The first ')' anywhere in the text closes the list. If it comes before the '(', or is
    // missing, the statement has no arguments.
    const QString arguments = close > open ? text.mid(open + 1, close - open - 1) : QString();
    // "f()" and "f( )" give no arguments, while "f(,)" gives two empty ones.
    if (!arguments.trimmed().isEmpty())
        for (const QString& piece : arguments.split(QLatin1Char(',')))
            statement.arguments << piece.trimmed();
    return statement;
}

// Only a variant that holds a QObject pointer type yields an object. An empty variant from a void
// call, or a plain value, gives null, which Execute reports as EzrComResultNotComObject.
QObject* objectIn(const QVariant& value) {
    return value.metaType().flags().testFlag(QMetaType::PointerToQObject)
               ? qvariant_cast<QObject*>(value)
               : nullptr;
}

// Parameters of these three types get their text parsed by dateArgument instead of going through
// plain variant conversion.
bool isDateType(QMetaType type) {
    return type == QMetaType::fromType<QDateTime>() || type == QMetaType::fromType<QDate>() ||
           type == QMetaType::fromType<QTime>();
}

// The forms are tried in order and the first valid one wins. "2024-03-25T14:30:00.000" matches the
// first, "2024-03-25" becomes midnight, "25/03/2024 14:30" matches the third, and "25/03/2024"
// becomes midnight.
QVariant dateArgument(const QVariant& value, QMetaType type) {
    const QString text = value.toString();
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    if (!at.isValid())
        at = QDateTime::fromString(text, QStringLiteral("dd/MM/yyyy HH:mm"));
    if (!at.isValid())
        at = QDateTime(QDate::fromString(text, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    // An empty variant makes InvokeMethod report a type mismatch for this parameter.
    if (!at.isValid())
        return {};
    QVariant result(at);
    // This narrows the value to the parameter's own type, so a QDate parameter keeps only the date
    // part. The result of convert is not checked here, because InvokeMethod converts the value
    // again.
    result.convert(type);
    return result;
}

// The object's own invokable methods of that name (QObject's are never reached).
QList<QMetaMethod> methodsNamed(const QObject& object, const QString& name) {
    QList<QMetaMethod> found;
    const QMetaObject& meta = *object.metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // Signals and constructors are left out, and so are non-public members. The name match
        // ignores case, so "open" finds Open(), and every overload is kept for InvokeMethod to
        // choose from.
        if ((method.methodType() == QMetaMethod::Method ||
             method.methodType() == QMetaMethod::Slot) &&
            method.access() == QMetaMethod::Public &&
            QString::fromLatin1(method.name()).compare(name, Qt::CaseInsensitive) == 0)
            found << method;
    }
    return found;
}

} // namespace

TzrCOMProvider::TzrCOMProvider(const QString& ProgID, const QString& Script)
    : ProgID(ProgID), Script(Script), Variables(std::make_unique<TzrHash>()) {}

TzrCOMProvider::~TzrCOMProvider() = default;

void TzrCOMProvider::SetVariable(const QString& Name, const QString& Value) {
    Variables->SetValue(Name, Value);
}

void TzrCOMProvider::CreateComObject() {
    // Reset first, so that a failed creation never leaves the object of an earlier run in place.
    m_object.reset();
    try {
        // A registry exception and a null result both end in the same EzrComInvocation, which
        // names the ProgID.
        m_object = ComObjectRegistry::Create(ProgID);
    } catch (const std::exception&) {
        m_object.reset();
    }
    if (!m_object)
        throw EzrComInvocation(QStringLiteral("Invocation of COM object [%1] failed.").arg(ProgID));
}

void TzrCOMProvider::Execute(QVariant& Result) {
    CreateComObject();
    QVariant previous;
    // rest is consumed from the front, one statement per pass.
    QString rest = Script;
    // The loop ends when no ';' remains, so text after the last ';' is never run.
    for (qsizetype end = rest.indexOf(QLatin1Char(';')); end >= 0;
         end = rest.indexOf(QLatin1Char(';'))) {
        // The ';' stays on the text, because parse relies on it for statements without
        // parentheses.
        QString text = rest.left(end + 1);
        rest.remove(0, end + 1);
        // Only one CR LF at the very start is removed, so a comment is recognised only when '//'
        // follows it directly.
        if (text.startsWith(QLatin1String("\r\n")))
            text.remove(0, 2);
        // A comment runs to the next ';', not to the end of the line, and it leaves previous
        // untouched.
        if (text.startsWith(QLatin1String("//")))
            continue;
        const Statement statement = parse(text);
        QVariantList arguments;
        // Arguments are converted before the target is checked. A variable is therefore read even
        // when the call then fails.
        for (const QString& argument : statement.arguments)
            arguments << ArgumentValue(argument);
        if (statement.method.startsWith(QLatin1String("->"))) {
            const QString method = statement.method.mid(2);
            // previous is the last call's result. A script whose first statement starts with '->'
            // has an empty previous and throws here.
            QObject* target = objectIn(previous);
            if (!target)
                throw EzrComResultNotComObject(
                    QStringLiteral("Result of previous operation is not a COM object. Method [%1] "
                                   "call ignored... (%2)")
                        .arg(method, QStringLiteral("Invalid variant type conversion")));
            InvokeMethod(target, method, previous, arguments);
        } else {
            // On the provider's own object. Either branch replaces previous with this call's
            // result.
            InvokeMethod(m_object.get(), statement.method, previous, arguments);
        }
    }
    // This is empty when the script has no ';' or when only comments ran.
    Result = previous;
}

// The checks run in this order. ":name" gives the variable as text. A leading '"' drops the first
// and last characters, whatever the last one is. "42" gives an int. "4.5", "1e3" and "3000000000"
// (too large for int) give doubles. Anything else stays text.
QVariant TzrCOMProvider::ArgumentValue(const QString& Text) const {
    if (Text.startsWith(QLatin1Char(':')))
        return Variables->GetValue(Text.mid(1)).toString();
    if (Text.startsWith(QLatin1Char('"')))
        return Text.mid(1, Text.size() - 2);
    bool ok = false;
    const int integer = Text.toInt(&ok);
    if (ok)
        return integer;
    const double number = Text.toDouble(&ok); // always the C locale
    if (ok)
        return number;
    return Text;
}

void TzrCOMProvider::InvokeMethod(QObject* Object, const QString& MethodName, QVariant& Result,
                                  const QVariantList& Args) const {
    // The result is cleared first, so every early return leaves it empty.
    Result = QVariant();
    const QList<QMetaMethod> candidates = methodsNamed(*Object, MethodName);
    // An unknown name does not throw. It leaves Result empty, which only shows up when a following
    // '->' statement needs an object.
    if (candidates.isEmpty())
        return;
    // The message always carries code 0. There is no numeric error to report.
    const auto failed = [&](const QString& message) {
        return EzrComMethod(QStringLiteral("Method [%1] invocation on COM object [%2] failed with "
                                           "code: [%3] and message: [%4]. ")
                                .arg(MethodName, ProgID)
                                .arg(0)
                                .arg(message));
    };
    // The overload taking exactly the arguments given, else the shortest that takes them all:
    // the parameters left over get empty values.
    const QMetaMethod* method = nullptr;
    // Overloads taking 1 and 3 parameters, called with 2 arguments, pick the 3-parameter one, and
    // its third parameter gets an empty value. With 1 argument the 1-parameter overload wins.
    for (const QMetaMethod& candidate : candidates)
        if (candidate.parameterCount() >= Args.size() &&
            (!method || candidate.parameterCount() < method->parameterCount()))
            method = &candidate;
    // The message quotes the parameter count of the first overload found.
    if (!method)
        throw failed(QStringLiteral("%1 arguments given, the method takes at most %2")
                         .arg(Args.size())
                         .arg(candidates.first().parameterCount()));
    if (method->parameterCount() > MaxArguments)
        throw failed(QStringLiteral("the method takes more than %1 arguments").arg(MaxArguments));

    QVariantList values;
    for (int i = 0; i < method->parameterCount(); ++i) {
        const QMetaType type = method->parameterMetaType(i);
        // A QVariant parameter takes the argument as it is, or an empty variant when the argument
        // is missing.
        if (type == QMetaType::fromType<QVariant>()) {
            values << Args.value(i);
            continue;
        }
        if (i >= Args.size()) {
            // A missing trailing argument gets the parameter type's default value, such as 0 or an
            // empty string.
            values << QVariant(type);
            continue;
        }
        QVariant value = isDateType(type) ? dateArgument(Args[i], type) : Args[i];
        // The text "abc" for an int parameter fails convert and is reported as "Parameter #1". The
        // count starts at 1.
        if (!value.isValid() || !value.convert(type))
            throw EzrComMethod(QStringLiteral("Method call unsuccessful. %1 (%2).\rParameter #%3")
                                   .arg(QStringLiteral("Type mismatch"), ProgID)
                                   .arg(i + 1));
        values << value;
    }
    // Unused slots stay default-constructed, and invoke ignores them. The slots point into values,
    // which is not changed after this, so the pointers stay valid through the call.
    QGenericArgument arguments[MaxArguments];
    for (int i = 0; i < values.size(); ++i)
        arguments[i] =
            method->parameterMetaType(i) == QMetaType::fromType<QVariant>()
                ? QGenericArgument("QVariant", &values[i])
                : QGenericArgument(method->parameterTypeName(i).constData(), values[i].constData());
    QVariant returned;
    QGenericReturnArgument returnArgument;
    // For void methods returnArgument stays empty, and Result stays an empty variant.
    if (method->returnMetaType().isValid() &&
        method->returnMetaType() != QMetaType::fromType<void>()) {
        if (method->returnMetaType() == QMetaType::fromType<QVariant>()) {
            returnArgument = QGenericReturnArgument("QVariant", &returned);
        } else {
            // The variant is built with the return type first, so that invoke writes into storage
            // of the right type.
            returned = QVariant(method->returnMetaType());
            returnArgument = QGenericReturnArgument(method->typeName(), returned.data());
        }
    }
    bool invoked = false;
    // A std::exception thrown by the called method is rethrown as EzrComMethod carrying its
    // message.
    try {
        invoked =
            method->invoke(Object, Qt::DirectConnection, returnArgument, arguments[0], arguments[1],
                           arguments[2], arguments[3], arguments[4], arguments[5], arguments[6],
                           arguments[7], arguments[8], arguments[9]);
    } catch (const std::exception& e) {
        throw EzrComMethod(
            QStringLiteral("Method call unsuccessful. %1 (%2).").arg(messageOf(e), ProgID));
    }
    // invoke returns false when the call cannot be matched to the method, for example on a
    // type-name mismatch.
    if (!invoked)
        throw failed(QStringLiteral("the call could not be made"));
    Result = returned;
}
