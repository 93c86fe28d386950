#include "app/procedures/mapi.h"

#include "platform/files/folders.h"

namespace tarnok {

namespace {

long last_session = 0;

} // namespace

void mapisession::signon()
{
    sessionid = ++last_session;
}

mapimessages::mapimessages()
    : save_folder(files::temp_folder()), launcher(&mail::system_launcher())
{
}

bool mapimessages::resolvename()
{
    if (mail::plain_address(recipdisplayname).empty()) return false;
    (reciptype == 2 ? message_.cc : message_.to).push_back(recipdisplayname);
    recipdisplayname.clear();
    return true;
}

void mapimessages::set_attachmentindex(long index)
{
    attachment_index_ = index < 0 ? 0 : index;
}

mapimessages::attachment& mapimessages::current_attachment()
{
    const auto i = static_cast<std::size_t>(attachment_index_);
    if (attachments_.size() <= i) attachments_.resize(i + 1);
    return attachments_[i];
}

void mapimessages::set_attachmentpathname(const std::string& path)
{
    current_attachment().path = path;
}

void mapimessages::set_attachmentname(const std::string& name)
{
    current_attachment().name = name;
}

void mapimessages::compose()
{
    if (sessionid <= 0) return;
    message_ = {};
    attachments_.clear();
    attachment_index_ = 0;
    msgindex = -1;
}

mail::result mapimessages::send()
{
    return send(false);
}

mail::result mapimessages::action(int code)
{
    if (code != 2) return {};
    return send(true);
}

mail::result mapimessages::send(bool with_dialog)
{
    if (sessionid <= 0 || msgindex != -1) return {};
    if (!recipdisplayname.empty()) resolvename();
    mail::message m = message_;
    m.subject = msgsubject;
    m.body = msgnotetext;
    for (const attachment& a : attachments_)
        if (!a.path.empty()) m.attachments.emplace_back(a.path);
    return mail::send(m, with_dialog, smtp, save_folder, *launcher);
}

} // namespace tarnok
