/*
 * Keeps two counters and a listener pointer; it never calls the listener, so no completion is
 * reported from here.
 */
#include "Ads/Ads_Android/Ads.h"

Ads::Ads() : m_listener(nullptr), m_requests(0), m_shows(0) {}

void Ads::setListener(AdListener* listener)
{
    m_listener = listener;
}

void Ads::requestInterstitialAd()
{
    ++m_requests;
}

void Ads::showInterstitialAd()
{
    ++m_shows;
}

void Ads::ignoreStartupAds() {}

void Ads::onInterstitialAdRequestCompleted(bool) {}

void* Ads::getAppInstance() const
{
    return nullptr;
}
