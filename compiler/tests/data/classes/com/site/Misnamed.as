class com.site.Other {
}
