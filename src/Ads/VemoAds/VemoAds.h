#pragma once

#include "Ads/Ads_Android/Ads.h"

#include <memory>

// When interstitial advertisements show: at start-up once one is ready, and on the first level start
// and every fourth after it. A start that finds none ready requests one and waits to show it.
class VemoAds : public AdListener
{
public:
    // On a first run nothing is requested at start-up.
    explicit VemoAds(bool firstRun);
    ~VemoAds() override;

    // Always true: nothing on this platform makes start-up wait for an advertisement.
    bool isReady() const;
    bool pendingRequest() const;
    void onStartApp();
    void onContraptionStart();
    void onRequestCompleted(bool success) override;

    // The level starts counted towards the next advertisement, from -1; and the platform wrapper.
    int startCounter() const { return m_counter; }
    const Ads& ads() const { return *m_ads; }

private:
    // Every fourth start from the first shows one.
    static const int SHOW_EVERY = 4;

    std::unique_ptr<Ads> m_ads;
    int m_counter;
    bool m_ready;
    bool m_requestPending;
};
