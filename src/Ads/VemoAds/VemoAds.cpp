/*
 * Decides when the Ads wrapper is asked to request or show an interstitial. The constructor
 * registers this object as the wrapper's listener, and onRequestCompleted then sets the readiness
 * that onStartApp and onContraptionStart test.
 */
#include "Ads/VemoAds/VemoAds.h"

#include "lang/Debug.h"

VemoAds::VemoAds(bool firstRun) : m_ads(new Ads), m_counter(-1), m_ready(false), m_requestPending(false)
{
    m_ads->setListener(this);
    if (firstRun)
    {
        m_ads->ignoreStartupAds();
    }
    else
    {
        m_ads->requestInterstitialAd();
        m_requestPending = true;
    }
}

VemoAds::~VemoAds() = default;

bool VemoAds::isReady() const
{
    return true;
}

bool VemoAds::pendingRequest() const
{
    return m_requestPending;
}

void VemoAds::onStartApp()
{
    lang::Debug::printf("[VemoAds] onStartApp\n");
    if (m_ready)
    {
        lang::Debug::printf("[VemoAds] Showing initial interstitial\n");
        m_ads->showInterstitialAd();
    }
    else
    {
        lang::Debug::printf("[VemoAds] No initial interstitial to show\n");
    }
}

void VemoAds::onContraptionStart()
{
    lang::Debug::printf("[VemoAds] onContraptionStart: count %i\n", (m_counter + 1) % SHOW_EVERY);
    if (m_ready)
    {
        // With an ad ready from the outset the count goes from -1 to 0 and shows one, then again
        // at 4 and 8.
        ++m_counter;
        if (m_counter % SHOW_EVERY == 0)
        {
            lang::Debug::printf("[VemoAds] Showing interstitial\n");
            m_ads->showInterstitialAd();
        }
        return;
    }
    // The start that would show one waits at the count before it, until one is ready.
    if (m_counter >= 0 && m_counter % SHOW_EVERY == SHOW_EVERY - 1)
    {
        // At 3 the count is held; once an ad is ready, the next start makes it 4 and shows it. The
        // first start, from -1, is not held and moves on to 0.
        lang::Debug::printf("[VemoAds] No ad to show\n");
    }
    else
    {
        ++m_counter;
    }
    m_ads->requestInterstitialAd();
    m_requestPending = true;
}

void VemoAds::onRequestCompleted(bool success)
{
    lang::Debug::printf(success ? "[VemoAds] Request success\n" : "[VemoAds] Request fail\n");
    m_requestPending = false;
    m_ready = success;
}
