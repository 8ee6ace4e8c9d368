/*
 * Encrypts strings with libsodium's secretbox under a per-user key kept in a file, and decrypts
 * them again. protect and unprotect load the key on every call into a SecretKey that wipes itself,
 * so no key outlives a call. Only protect creates a missing file. loadKey accepts only a regular
 * file owned by the effective user, without group or other permissions, of exactly one key's size.
 */
#include "platform/os/SecretProtector.h"

#include "platform/data/Exception.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String Prefix("jovsb1:");

// Zeroed when it goes out of scope.
struct SecretKey {
    std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes{};
    SecretKey() = default;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

void initSodium() {
    // The function-local static runs sodium_init once per process, with thread-safe
    // initialisation; a failure is remembered and thrown on every call.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Exception(QStringLiteral("The cryptography library could not be initialised"));
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// read may return fewer bytes than asked, so it loops; EINTR is retried, and end of file or
// another error gives false.
bool readFully(int fd, unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool writeFully(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Missing stands only for ENOENT, the one case in which protect may create a key; any other
// failure is Refused with a reason.
enum class KeyState { Loaded, Missing, Refused };

struct KeyLoad {
    KeyState state;
    QString reason; // why a key file was refused
};

KeyLoad loadKey(const QString& path, SecretKey& key) {
    // The checks below use fstat on this descriptor, so they apply to the very file that is read.
    FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return {KeyState::Missing, {}};
        return {KeyState::Refused, systemError()};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return {KeyState::Refused, systemError()};
    if (!S_ISREG(info.st_mode))
        return {KeyState::Refused, QStringLiteral("it is not a regular file")};
    if (info.st_uid != ::geteuid())
        return {KeyState::Refused, QStringLiteral("another user owns it")};
    // 077 covers the group and other bits; example: mode 0640 leaves 040 and is refused, while
    // 0600 leaves 0.
    if ((info.st_mode & 077) != 0)
        return {KeyState::Refused,
                QStringLiteral("other users may read or write it (it must be 0600)")};
    if (info.st_size != off_t(key.bytes.size()))
        return {KeyState::Refused, QStringLiteral("its size is not that of a key")};
    if (!readFully(fd.get(), key.bytes.data(), key.bytes.size()))
        return {KeyState::Refused, QStringLiteral("it cannot be read")};
    return {KeyState::Loaded, {}};
}

void makeFolder(const QString& folder) {
    if (QFileInfo::exists(folder))
        return;
    // Only the last folder gets owner-only permissions, and only when this call creates it.
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw Exception(
            QStringLiteral("Cannot create the folder \"%1\" for the secret key").arg(folder));
}

// Written to a private temporary file and linked into place, so the key file is never seen half
// written and two processes creating it at once agree on one key.
KeyLoad createKey(const QString& path, SecretKey& key) {
    makeFolder(QFileInfo(path).absolutePath());
    const QByteArray target = QFile::encodeName(path);
    // mkstemp replaces the six X's with a unique suffix; the file is placed beside the target
    // because link cannot cross filesystems.
    QByteArray temporary = target + ".XXXXXX";
    const auto fail = [&](const QString& what) {
        return Exception(
            QStringLiteral("Cannot create the secret key file \"%1\": %2").arg(path, what));
    };
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0)
        throw fail(systemError());
    randombytes_buf(key.bytes.data(), key.bytes.size());
    const bool written = ::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0 &&
                         writeFully(fd.get(), key.bytes.data(), key.bytes.size()) &&
                         ::fsync(fd.get()) == 0;
    const QString writeError = written ? QString() : systemError();
    // link fails with EEXIST instead of replacing the target, so a key written meanwhile by
    // another process is never overwritten.
    const int linked = written ? ::link(temporary.constData(), target.constData()) : -1;
    const int linkErrno = errno;
    ::unlink(temporary.constData());
    if (!written)
        throw fail(writeError);
    if (linked != 0) {
        if (linkErrno == EEXIST)
            return loadKey(path, key);
        errno = linkErrno;
        throw fail(systemError());
    }
    return {KeyState::Loaded, {}};
}

} // namespace

SecretProtector::SecretProtector()
    : SecretProtector(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/JOV/secret.key")) {}

SecretProtector::SecretProtector(QString keyFile) : m_keyFile(std::move(keyFile)) {}

QString SecretProtector::protect(const QString& plain) const {
    initSodium();
    SecretKey key;
    KeyLoad load = loadKey(m_keyFile, key);
    // Only a missing file is created; a refused one is never replaced, and its reason goes into
    // the exception.
    if (load.state == KeyState::Missing)
        load = createKey(m_keyFile, key);
    if (load.state != KeyState::Loaded)
        throw Exception(QStringLiteral("The secret key file \"%1\" is not used: %2")
                            .arg(m_keyFile, load.reason));

    QByteArray message = plain.toUtf8();
    // The box holds the nonce, then the MAC and ciphertext that crypto_secretbox_easy writes;
    // example: a 5-byte secret gives 24 + 16 + 5 = 45 bytes.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                   Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          size_t(message.size()), nonce, key.bytes.data());
    sodium_memzero(message.data(), size_t(message.size()));
    return Prefix + QString::fromLatin1(box.toBase64());
}

bool SecretProtector::isProtected(const QString& text) {
    return text.startsWith(Prefix);
}

std::optional<QString> SecretProtector::unprotect(const QString& text) const {
    if (!isProtected(text))
        return std::nullopt;
    try {
        const auto result64 = QByteArray::fromBase64Encoding(
            text.sliced(Prefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
        // A shorter input cannot hold a box, and the size of plain below would be negative.
        if (!result64 || result64.decoded.size() < overhead)
            return std::nullopt;
        const QByteArray* decoded = &result64.decoded;
        initSodium();
        SecretKey key;
        // No key is made here: without the key file nothing can be opened.
        if (loadKey(m_keyFile, key).state != KeyState::Loaded)
            return std::nullopt;
        const auto* nonce = reinterpret_cast<const unsigned char*>(decoded->constData());
        QByteArray plain(decoded->size() - overhead, Qt::Uninitialized);
        // The MAC is checked before decrypting, so a wrong key or any changed byte fails and plain
        // is not used.
        const bool opened =
            crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                       nonce + crypto_secretbox_NONCEBYTES,
                                       size_t(decoded->size() - crypto_secretbox_NONCEBYTES), nonce,
                                       key.bytes.data()) == 0;
        std::optional<QString> result;
        if (opened)
            result = QString::fromUtf8(plain);
        sodium_memzero(plain.data(), size_t(plain.size()));
        return result;
    } catch (...) {
        return std::nullopt;
    }
}
