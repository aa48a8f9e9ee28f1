// The text-browser backend of the browser control. Every page, link, history step and picture
// goes through one address check: http and https (fetched by the network layer, unless the
// browser is offline) and local files; any other address is refused. Qt's text browser has no
// script engine, so no script of a page ever runs.
#include "objects/browser.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>

#include "base/codec.h"
#include "base/encodings.h"
#include "engine/engine_state.h"
#include "library/network.h"
#include "objects/control_events.h"
#include "objects/object_registry.h"

namespace vesko {
namespace {

constexpr qint64 kFileLimit = qint64(64) << 20;  // a local page or picture read whole

bool Allowed(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == u"http" || scheme == u"https" || scheme == u"file";
}

// A page's text: UTF-8 when it is (or says so), EUC-JP or ISO-2022-JP when it says so, else CP932.
QString DecodePage(const QByteArray& bytes) {
  const QString head = QString::fromLatin1(bytes.left(2048)).toLower();
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (head.contains(QStringLiteral("charset=\"euc-jp")) || head.contains(QStringLiteral("charset=euc-jp")))
    return EucToText(bytes);
  if (head.contains(QStringLiteral("iso-2022-jp"))) return JisToText(bytes);
  if (head.contains(QStringLiteral("utf-8")) || LooksLikeUtf8(bytes)) return QString::fromUtf8(bytes);
  return DecodeCp932(bytes);
}

class TextBrowserView : public QTextBrowser, public BrowserView {
 public:
  explicit TextBrowserView(QWidget* parent) : QTextBrowser(parent) {
    setOpenExternalLinks(false);
    // Links are followed here, so that one meant for a new window can be offered to the script.
    setOpenLinks(false);
    QObject::connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link); });
    // History steps load pages without passing doSetSource: the title is checked after any change.
    QObject::connect(this, &QTextBrowser::sourceChanged, this, [this] {
      Fire(QStringLiteral("の情報変更"));
      CheckTitle();
    });
    QObject::connect(this, &QTextBrowser::historyChanged, this, [this] { CheckTitle(); });
  }

  void Navigate(const QString& address) override {
    const QUrl url = UrlOf(address);
    if (!Allowed(url)) {
      SetStatus(QStringLiteral("このアドレスは開けません: ") + address);
      return;
    }
    setSource(url);
  }
  void GoBack() override { backward(); }
  void GoForward() override { forward(); }
  void Reload() override {
    if (!source().isEmpty()) reload();
  }
  void Stop() override { SetStatus(QStringLiteral("中止しました")); }
  void GoHome() override { home(); }
  // There is no search page of our own: the request is noted in the status.
  void GoSearch() override { SetStatus(QStringLiteral("検索ページはありません")); }
  QString Address() const override { return source().toString(); }
  QString Source() const override { return html_; }
  // The page's text without the stand-ins of its pictures.
  QString Text() const override { return toPlainText().remove(QChar::ObjectReplacementCharacter); }
  bool Busy() const override { return busy_; }

 protected:
  // Every navigation by address or link comes here; history steps only revisit checked addresses.
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
    const QUrl url = name.isRelative() && !source().isEmpty() ? source().resolved(name) : name;
    if (!Allowed(url)) {
      SetStatus(QStringLiteral("このアドレスは開けません: ") + url.toString());
      return;
    }
    QTextBrowser::doSetSource(url, type);
  }

  QVariant loadResource(int type, const QUrl& name) override {
    const QUrl url = name.isRelative() && !source().isEmpty() ? source().resolved(name) : name;
    bool ok = false;
    if (type != QTextDocument::HtmlResource) {
      // A page from the network shows no file of this machine, as no web browser does.
      const bool local = url.isLocalFile() && !source().isLocalFile();
      const QByteArray bytes = Allowed(url) && !local ? Fetch(url, ok) : QByteArray();
      return ok ? QVariant(bytes) : QVariant();
    }
    Fire(QStringLiteral("のページ表示開始"));
    busy_ = true;
    SetStatus(QStringLiteral("読み込み中: ") + url.toString());
    Fire(QStringLiteral("のダウンロード開始"));
    const QByteArray bytes = Allowed(url) ? Fetch(url, ok) : QByteArray();
    html_ = ok ? DecodePage(bytes) : QString();
    newWindowLinks_ = NewWindowLinks(html_);
    Fire(QStringLiteral("のダウンロード完了"));
    busy_ = false;
    SetStatus(ok ? QStringLiteral("完了") : QStringLiteral("ページを表示できません: ") + url.toString());
    return html_;
  }

 private:
  // A link with a target of its own (target="_blank" …) asks for a new window: the script's
  // procedure may name a browser for it in それ; without one, the page opens here.
  void FollowLink(const QUrl& link) {
    const QUrl url = source().resolved(link);
    const auto same = [&](const QString& href) { return source().resolved(QUrl(href)) == url; };
    if (std::none_of(newWindowLinks_.begin(), newWindowLinks_.end(), same)) {
      setSource(url);
      return;
    }
    const QPointer<TextBrowserView> self(this);
    BrowserNewAddress() = url.toString();
    State().ResponseValue.clear();
    Fire(QStringLiteral("で新しいウィンドウ"));
    const QString chosen = State().ResponseValue;
    ScriptObject* other = chosen.isEmpty() ? nullptr : FindObject(chosen, true);
    if (BrowserView* browser = other ? AsBrowser(other->Widget()) : nullptr) browser->Navigate(url.toString());
    else if (self) setSource(url);
  }

  static QSet<QString> NewWindowLinks(const QString& html) {
    static const QRegularExpression anchor(QStringLiteral(R"(<a\b[^>]*>)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href(QStringLiteral(R"(\bhref\s*=\s*["']?([^"'\s>]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression target(QStringLiteral(R"(\btarget\s*=\s*["']?([^"'\s>]+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    QSet<QString> links;
    for (auto it = anchor.globalMatch(html); it.hasNext();) {
      const QString tag = it.next().captured();
      const QString where = target.match(tag).captured(1).toLower();
      if (where.isEmpty() || where == u"_self" || where == u"_top" || where == u"_parent") continue;
      const QString address = href.match(tag).captured(1);
      if (!address.isEmpty()) links.insert(address);
    }
    return links;
  }

  QByteArray Fetch(const QUrl& url, bool& ok) {
    ok = false;
    if (url.isLocalFile()) {
      QFile file(url.toLocalFile());
      if (!file.open(QIODevice::ReadOnly) || file.size() > kFileLimit) return {};
      ok = true;
      return file.readAll();
    }
    if (Offline) return {};
    return FetchWebPage(url.toString(), ok);
  }

  // A local path, a file, http or https address, or a host name (www.…) taken as http.
  QUrl UrlOf(const QString& address) const {
    const QString text = address.trimmed();
    const QUrl url(text);
    if (!url.scheme().isEmpty() && url.scheme().size() > 1) return url;
    if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) return QUrl(QStringLiteral("http://") + text);
    QString path = text;
    path.replace(u'\\', u'/');
    if (path.size() > 1 && path[1] == u':') path = path.mid(2);  // a drive letter means nothing here
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  }

  void SetStatus(const QString& text) {
    if (text == BrowserStatus()) return;
    BrowserStatus() = text;
    Fire(QStringLiteral("の状況が変わる"));
  }

  void CheckTitle() {
    const QString title = documentTitle();
    if (title == BrowserTitle()) return;
    BrowserTitle() = title;
    Fire(QStringLiteral("のタイトル変更"));
  }

  void Fire(const QString& phrase) { FireControlEvent(ObjectOfWidget(this), phrase); }

  QString html_;
  QSet<QString> newWindowLinks_;
  bool busy_ = false;
};

}  // namespace

BrowserView* AsBrowser(QWidget* widget) { return dynamic_cast<BrowserView*>(widget); }

QWidget* MakeBrowserWidget(QWidget* parent) { return new TextBrowserView(parent); }

QString& BrowserTitle() {
  static QString title;
  return title;
}

QString& BrowserStatus() {
  static QString status;
  return status;
}

QString& BrowserNewAddress() {
  static QString address;
  return address;
}

bool RunBrowserVerb(ScriptObject& object, const QString& verb) {
  BrowserView* browser = AsBrowser(object.Widget());
  if (!browser) return false;
  if (verb.contains(u"中止")) browser->Stop();
  else if (verb.contains(u"更新")) browser->Reload();
  else if (verb.contains(u"検索")) browser->GoSearch();
  else if (verb.contains(u"ホーム")) browser->GoHome();
  else return false;
  return true;
}

}  // namespace vesko
