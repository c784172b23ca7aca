class com.site.Orphan
    extends com.site.Missing {
}
