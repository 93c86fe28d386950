#pragma once
// The windows of the code tables that classify elements: levels (`frmnivo`), tariff kinds
// (`frmtariefsoort`) and price indexes (`frmprijsindex`). A renamed level or price index is
// carried into the elements, whichever action writes it, and a level also into the
// build-up rows; a code that an element uses is not deleted.

#include "masterdata/forms/frmstamgegevens.h"

namespace tarnok {

class frmnivo : public frmstamgegevens
{
    Q_OBJECT
public:
    frmnivo(kelm& menus, stam_env env, QWidget* parent = nullptr);
    void cmdDelete() override;

protected:
    void renamed(const xbase::value& from, const xbase::value& to) override;
};

class frmtariefsoort : public frmstamgegevens
{
    Q_OBJECT
public:
    frmtariefsoort(kelm& menus, stam_env env, QWidget* parent = nullptr);

protected:
    bool accept_value(const std::string& field, const std::string& typed) override;
};

class frmprijsindex : public frmstamgegevens
{
    Q_OBJECT
public:
    frmprijsindex(kelm& menus, stam_env env, QWidget* parent = nullptr);
    void cmdDelete() override;

protected:
    void renamed(const xbase::value& from, const xbase::value& to) override;
    bool accept_value(const std::string& field, const std::string& typed) override;
};

} // namespace tarnok
