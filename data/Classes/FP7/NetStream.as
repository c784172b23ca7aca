// Flash Player 7's NetStream: a video stream.
// A declaration for the compiler: the player itself defines the class.
dynamic intrinsic class NetStream {
    var bufferLength:Number;
    var bufferTime:Number;
    var bytesLoaded:Number;
    var bytesTotal:Number;
    var currentFps:Number;
    var liveDelay:Number;
    var time:Number;
    function NetStream(connection:NetConnection);
    function attachAudio(source:Microphone):Void;
    function attachVideo(source:Camera, snapshotMilliseconds:Number):Void;
    function close():Void;
    function pause(flag:Boolean):Void;
    function play(name:Object, start:Number, length:Number, reset:Object):Void;
    function publish(name:String, howToPublish:String):Void;
    function receiveAudio(flag:Boolean):Void;
    function receiveVideo(flagOrFps:Object):Void;
    function seek(offset:Number):Void;
    function send(handlerName:String, ...args):Void;
    function setBufferTime(bufferTime:Number):Void;
    function onStatus(info:Object):Void;
}
