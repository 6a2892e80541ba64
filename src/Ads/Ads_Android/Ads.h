#pragma once

// The receiver of the outcome of an advertisement request.
class AdListener
{
public:
    virtual ~AdListener() {}

    virtual void onRequestCompleted(bool success) = 0;
};

// The platform's interstitial advertisements. No ad network serves this platform: nothing is requested
// or shown and no request completes. The wrapper only counts what it was asked, which is all there is
// to see of it.
class Ads
{
public:
    Ads();

    // Not owned.
    void setListener(AdListener* listener);
    void requestInterstitialAd();
    void showInterstitialAd();
    void ignoreStartupAds();
    void onInterstitialAdRequestCompleted(bool success);
    void* getAppInstance() const;

    int requestCount() const { return m_requests; }
    int showCount() const { return m_shows; }

private:
    AdListener* m_listener;
    int m_requests;
    int m_shows;
};
