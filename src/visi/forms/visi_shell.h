#pragma once
// The VISI client as the shell's `oapp.visi`: made once at start, which decides the
// client's state, and kept until exit. Its settings page is the container `instelling`.

#include "app/procedures/visi_service.h"
#include "visi/visi.h"

namespace tarnok {

class visi_shell : public visi_service
{
public:
    // Reads the settings and decides the state (`Init`).
    explicit visi_shell(visi_env env);

    visi& client() noexcept { return client_; }

    bool tarnokproject() const override { return client_.tarnokproject; }
    bool vizodovazo() const override { return client_.vizodovazo; }
    bool visischermopen() const override { return client_.visischermopen(); }
    std::string initvisi() override { return client_.initvisi(); }
    std::string password() const override { return client_.password; }
    void openen() override { client_.openen(); }
    bool opslaan() override { return client_.opslaan(); }
    bool opslaanals() override { return client_.opslaanals(); }
    void visischermopenen() override { client_.visischermopenen(); }
    bool visischermactief() const override { return client_.visischermactief; }
    void visischermafdrukken(int what) override { client_.visischermafdrukken(what); }
    void visischermverversen() override { client_.visischermverversen(); }
    void visischermnieuw() override { client_.visischermnieuw(); }
    // Nothing is placed without the program's data session.
    std::function<void()> instelling(QWidget& page) override;

private:
    visi_env env_;
    visi client_;
};

} // namespace tarnok
